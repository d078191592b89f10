import { createContext, useContext } from "react";
import type { KnowledgeItemType } from "@/models/knowledge-item-type";

export interface CommandPaletteValue {
  isOpen: boolean;
  setIsOpen: (open: boolean) => void;
  toggleOpen: () => void;
  isMac: boolean;
  navigateToCreate: (type?: KnowledgeItemType) => void;
}

export const CommandContext = createContext<CommandPaletteValue | null>(null);

export function useCommandPalette(): CommandPaletteValue {
  const context = useContext(CommandContext);
  if (!context) throw new Error("useCommandPalette must be used within a CommandProvider");
  return context;
}
