import { useCallback, useMemo, useState, type ReactNode } from "react";
import { useHotkeys } from "react-hotkeys-hook";
import type { KnowledgeItemType } from "@/models/knowledge-item-type";
import { createItemPath } from "@/lib/paths";
import { useStableNavigate } from "@/lib/stable-navigate";
import { CommandContext, type CommandPaletteValue } from "./command-context";
import { createEntries } from "./create-entries";

const createHotkeys = createEntries.map(({ letter }) => `mod+shift+${letter.toLowerCase()}`).join(",");

export function CommandProvider({ children }: { children: ReactNode }) {
  const [isOpen, setIsOpen] = useState(false);
  const navigate = useStableNavigate();
  const isMac = typeof navigator !== "undefined" && navigator.userAgent.includes("Mac");

  const toggleOpen = useCallback(() => setIsOpen((open) => !open), []);
  const navigateToCreate = useCallback(
    (type?: KnowledgeItemType) => {
      if (type) navigate(createItemPath(type));
      else setIsOpen(true);
    },
    [navigate],
  );

  useHotkeys("mod+k", toggleOpen);
  useHotkeys(
    createHotkeys,
    (_event, hotkey) => {
      const entry = createEntries.find(({ letter }) => hotkey.keys?.includes(letter.toLowerCase()));
      if (entry) navigateToCreate(entry.type);
    },
    { preventDefault: true },
  );
  useHotkeys("esc", () => setIsOpen(false), { enabled: isOpen, enableOnFormTags: true });

  const value = useMemo<CommandPaletteValue>(
    () => ({ isOpen, setIsOpen, toggleOpen, isMac, navigateToCreate }),
    [isOpen, toggleOpen, isMac, navigateToCreate],
  );
  return <CommandContext.Provider value={value}>{children}</CommandContext.Provider>;
}
