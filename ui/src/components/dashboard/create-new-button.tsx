import { BookOpen, Code, FileJson, FileText, Link, PenTool, Plus, StickyNote } from "lucide-react";
import { useNavigate } from "react-router";
import { Button } from "@/components/ui/button";
import {
  DropdownMenu,
  DropdownMenuContent,
  DropdownMenuItem,
  DropdownMenuTrigger,
} from "@/components/ui/dropdown-menu";
import { KnowledgeItemType } from "@/models/knowledge-item-type";
import { createItemPath } from "@/lib/paths";

// GitHub repositories are added from the sidebar, so they have no entry here.
const createEntries = [
  { type: KnowledgeItemType.CodeSnippet, label: "Code Snippet", icon: Code, colour: "text-blue-500" },
  {
    type: KnowledgeItemType.Documentation,
    label: "Documentation",
    icon: FileText,
    colour: "text-purple-500",
  },
  { type: KnowledgeItemType.Runbook, label: "Runbook", icon: BookOpen, colour: "text-amber-500" },
  { type: KnowledgeItemType.Note, label: "Note", icon: StickyNote, colour: "text-yellow-500" },
  { type: KnowledgeItemType.Design, label: "System Design", icon: PenTool, colour: "text-rose-500" },
  {
    type: KnowledgeItemType.OpenApi,
    label: "OpenAPI Specification",
    icon: FileJson,
    colour: "text-emerald-500",
  },
  { type: KnowledgeItemType.Link, label: "Link", icon: Link, colour: "text-sky-500" },
];

/** With a kind, opens that kind's create page; without, offers every kind that can be written. */
export function CreateNewButton({ type }: { type?: KnowledgeItemType }) {
  const navigate = useNavigate();
  if (type) {
    return (
      <Button onClick={() => navigate(createItemPath(type))}>
        <Plus />
        Create New
      </Button>
    );
  }
  return (
    <DropdownMenu>
      <DropdownMenuTrigger asChild>
        <Button>
          <Plus />
          Create New
        </Button>
      </DropdownMenuTrigger>
      <DropdownMenuContent align="end" className="w-56">
        {createEntries.map(({ type: kind, label, icon: Icon, colour }) => (
          <DropdownMenuItem key={kind} onSelect={() => navigate(createItemPath(kind))}>
            <Icon className={colour} />
            {label}
          </DropdownMenuItem>
        ))}
      </DropdownMenuContent>
    </DropdownMenu>
  );
}
