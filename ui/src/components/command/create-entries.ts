import { BookOpen, Code, FileCode, FileText, Link, Pencil, type LucideIcon } from "lucide-react";
import { KnowledgeItemType } from "@/models/knowledge-item-type";

export interface CreateEntry {
  label: string;
  icon: LucideIcon;
  type: KnowledgeItemType;
  letter: string;
}

export const createEntries: CreateEntry[] = [
  { label: "Code Snippet", icon: Code, type: KnowledgeItemType.CodeSnippet, letter: "C" },
  { label: "Documentation", icon: BookOpen, type: KnowledgeItemType.Documentation, letter: "D" },
  { label: "Runbook", icon: BookOpen, type: KnowledgeItemType.Runbook, letter: "R" },
  { label: "Note", icon: FileText, type: KnowledgeItemType.Note, letter: "T" },
  { label: "Link", icon: Link, type: KnowledgeItemType.Link, letter: "L" },
  { label: "Design", icon: Pencil, type: KnowledgeItemType.Design, letter: "G" },
  { label: "OpenAPI Specification", icon: FileCode, type: KnowledgeItemType.OpenApi, letter: "O" },
];

export const shortcutLabel = (isMac: boolean, letter: string) => `${isMac ? "⌘⇧" : "Ctrl+Shift+"}${letter}`;
