import {
  BookOpen,
  Code,
  FileJson,
  FileText,
  Github,
  Link,
  PenTool,
  StickyNote,
  type LucideIcon,
} from "lucide-react";
import { cn } from "@/lib/utils";
import { isKnowledgeItemType, type KnowledgeItemType } from "@/models/knowledge-item-type";

interface KindLook {
  icon: LucideIcon;
  background: string;
  text: string;
  border: string;
}

export const itemTypeLooks: Record<KnowledgeItemType, KindLook> = {
  codeSnippet: {
    icon: Code,
    background: "bg-blue-500/10 dark:bg-blue-500/20",
    text: "text-blue-500 dark:text-blue-400",
    border: "border-blue-500/20 dark:border-blue-400/30",
  },
  githubRepo: {
    icon: Github,
    background: "bg-gray-500/10 dark:bg-gray-400/20",
    text: "text-gray-500 dark:text-gray-400",
    border: "border-gray-500/20 dark:border-gray-400/30",
  },
  documentation: {
    icon: FileText,
    background: "bg-purple-500/10 dark:bg-purple-500/20",
    text: "text-purple-500 dark:text-purple-400",
    border: "border-purple-500/20 dark:border-purple-400/30",
  },
  note: {
    icon: StickyNote,
    background: "bg-yellow-500/10 dark:bg-yellow-500/20",
    text: "text-yellow-500 dark:text-yellow-400",
    border: "border-yellow-500/20 dark:border-yellow-400/30",
  },
  link: {
    icon: Link,
    background: "bg-sky-500/10 dark:bg-sky-500/20",
    text: "text-sky-500 dark:text-sky-400",
    border: "border-sky-500/20 dark:border-sky-400/30",
  },
  openapi: {
    icon: FileJson,
    background: "bg-emerald-500/10 dark:bg-emerald-500/20",
    text: "text-emerald-500 dark:text-emerald-400",
    border: "border-emerald-500/20 dark:border-emerald-400/30",
  },
  design: {
    icon: PenTool,
    background: "bg-rose-500/10 dark:bg-rose-500/20",
    text: "text-rose-500 dark:text-rose-400",
    border: "border-rose-500/20 dark:border-rose-400/30",
  },
  runbook: {
    icon: BookOpen,
    background: "bg-amber-500/10 dark:bg-amber-500/20",
    text: "text-amber-500 dark:text-amber-400",
    border: "border-amber-500/20 dark:border-amber-400/30",
  },
};

/** The colours of no kind; the hub entry of the navigation uses them. */
export const neutralLook = {
  background: "bg-slate-500/10 dark:bg-slate-500/20",
  text: "text-slate-500 dark:text-slate-400",
  border: "border-slate-500/20 dark:border-slate-400/30",
};

export function ItemTypeIcon({
  type,
  className,
  isActive = false,
  showBackground = false,
  size = 16,
}: {
  type?: string;
  className?: string;
  isActive?: boolean;
  showBackground?: boolean;
  size?: number;
}) {
  if (!type) throw new Error("Type is required");
  if (!isKnowledgeItemType(type)) throw new Error(`Unknown knowledge item type: ${type}`);
  const look = itemTypeLooks[type];
  const Icon = look.icon;
  const iconSize = size * 0.6;
  return (
    <div
      data-testid="item-type-icon"
      className={cn(
        "flex items-center justify-center rounded-md",
        (isActive || showBackground) && look.background,
        isActive && cn("border", look.border),
        className,
      )}
      style={{ width: size, height: size, padding: Math.max(4, size / 4) }}
    >
      <Icon className={look.text} style={{ width: iconSize, height: iconSize }} />
    </div>
  );
}

export function ItemTypeLabel({
  type,
  label,
  isActive = false,
}: {
  type: string;
  label: string;
  isActive?: boolean;
}) {
  return (
    <div className="flex min-w-0 items-center gap-2">
      <ItemTypeIcon type={type} size={24} showBackground isActive={isActive} className="shrink-0" />
      <span className="truncate text-sm">{label}</span>
    </div>
  );
}
