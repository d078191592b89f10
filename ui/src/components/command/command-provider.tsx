import { useCallback, useMemo, useState, type ReactNode } from "react";
import { useHotkeys } from "react-hotkeys-hook";
import type { KnowledgeItemType } from "@/models/knowledge-item-type";
import { createItemPath } from "@/lib/paths";
import { useStableNavigate } from "@/lib/stable-navigate";
import { CommandContext, type CommandPaletteValue } from "./command-context";
import { createEntries } from "./create-entries";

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
  for (const entry of createEntries) {
    // The entry list is fixed, so these hooks run in the same order on every render.
    useHotkeys(`mod+shift+${entry.letter.toLowerCase()}`, () => navigateToCreate(entry.type), {
      preventDefault: true,
    });
  }
  useHotkeys("esc", () => setIsOpen(false), { enabled: isOpen, enableOnFormTags: true });

  const value = useMemo<CommandPaletteValue>(
    () => ({ isOpen, setIsOpen, toggleOpen, isMac, navigateToCreate }),
    [isOpen, toggleOpen, isMac, navigateToCreate],
  );
  return <CommandContext.Provider value={value}>{children}</CommandContext.Provider>;
}
