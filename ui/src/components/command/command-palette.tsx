import {
  CommandDialog,
  CommandEmpty,
  CommandGroup,
  CommandInput,
  CommandItem,
  CommandList,
  CommandShortcut,
} from "@/components/ui/command";
import { useCommandPalette } from "./command-context";
import { createEntries, shortcutLabel } from "./create-entries";

export function CommandPalette() {
  const { isOpen, setIsOpen, isMac, navigateToCreate } = useCommandPalette();
  return (
    <CommandDialog open={isOpen} onOpenChange={setIsOpen}>
      <CommandInput placeholder="Type a command or search..." />
      <CommandList>
        <CommandEmpty>No results found.</CommandEmpty>
        <CommandGroup heading="Create New">
          {createEntries.map(({ label, icon: Icon, type, letter }) => (
            <CommandItem
              key={type}
              onSelect={() => {
                setIsOpen(false);
                navigateToCreate(type);
              }}
            >
              <Icon />
              <span>{label}</span>
              <CommandShortcut>{shortcutLabel(isMac, letter)}</CommandShortcut>
            </CommandItem>
          ))}
        </CommandGroup>
      </CommandList>
    </CommandDialog>
  );
}
