import {
  Activity as ActivityIcon,
  BookOpen,
  Code,
  FilePen,
  FilePlus,
  FileJson,
  FileText,
  FileX,
  FolderPlus,
  Github,
  Link,
  PenTool,
  Settings,
  StickyNote,
  type LucideIcon,
} from "lucide-react";

const green = "text-green-500 bg-green-500/10";
const blue = "text-blue-500 bg-blue-500/10";
const red = "text-red-500 bg-red-500/10";
const purple = "text-purple-500 bg-purple-500/10";
const gray = "text-gray-500 bg-gray-500/10";

interface Look {
  icon: LucideIcon;
  colour: string;
}

const activityLooks: Record<string, Look> = {
  file_create: { icon: FilePlus, colour: green },
  file_edit: { icon: FilePen, colour: blue },
  file_delete: { icon: FileX, colour: red },
  project_create: { icon: FolderPlus, colour: green },
  settings_change: { icon: Settings, colour: blue },
  ai_conversation: { icon: ActivityIcon, colour: purple },
  code_snippet_create: { icon: Code, colour: green },
  code_snippet_edit: { icon: Code, colour: blue },
  github_repo_link: { icon: Github, colour: gray },
  documentation_update: { icon: FileText, colour: blue },
  note_create: { icon: StickyNote, colour: green },
  note_edit: { icon: StickyNote, colour: blue },
  link_create: { icon: Link, colour: green },
  openapi_update: { icon: FileJson, colour: blue },
  system_design_create: { icon: PenTool, colour: green },
  system_design_edit: { icon: PenTool, colour: blue },
  runbook_create: { icon: BookOpen, colour: green },
  runbook_edit: { icon: BookOpen, colour: blue },
};

export function activityLook(kind: string): Look {
  return activityLooks[kind] ?? { icon: FilePen, colour: gray };
}

export const activityItemKinds = [
  { kind: "code_snippet", label: "Code Snippet", filterLabel: "Code Snippets", icon: Code, colour: green },
  { kind: "github_repo", label: "GitHub Repo", filterLabel: "GitHub Repos", icon: Github, colour: gray },
  {
    kind: "documentation",
    label: "Documentation",
    filterLabel: "Documentation",
    icon: FileText,
    colour: blue,
  },
  { kind: "note", label: "Note", filterLabel: "Notes", icon: StickyNote, colour: green },
  { kind: "link", label: "Link", filterLabel: "Links", icon: Link, colour: green },
  { kind: "openapi", label: "OpenAPI Spec", filterLabel: "OpenAPI Specs", icon: FileJson, colour: blue },
  {
    kind: "system_design",
    label: "System Design",
    filterLabel: "System Designs",
    icon: PenTool,
    colour: green,
  },
  { kind: "runbook", label: "Runbook", filterLabel: "Runbooks", icon: BookOpen, colour: green },
] as const;

export type ActivityItemKind = (typeof activityItemKinds)[number]["kind"];

export function itemKindLabel(kind: string): string {
  return activityItemKinds.find((entry) => entry.kind === kind)?.label ?? "";
}
