import { Library } from "lucide-react";
import { ItemTypeIcon, itemTypeLooks, neutralLook } from "@/components/item-type-icon";
import {
  SidebarGroup,
  SidebarGroupContent,
  SidebarMenu,
  SidebarMenuButton,
  SidebarMenuItem,
} from "@/components/ui/sidebar";
import { cn } from "@/lib/utils";
import { KnowledgeItemType } from "@/models/knowledge-item-type";
import { homePath, itemsPath } from "@/lib/paths";
import { useStableNavigate } from "@/lib/stable-navigate";
import { UiStore } from "@/stores/ui-store";

/** The kinds the hub offers, with their plural labels; GitHub repositories have no entry. */
export const hubContentEntries: { type: KnowledgeItemType; label: string }[] = [
  { type: KnowledgeItemType.CodeSnippet, label: "Code Snippets" },
  { type: KnowledgeItemType.Documentation, label: "Documentation" },
  { type: KnowledgeItemType.Runbook, label: "Runbooks" },
  { type: KnowledgeItemType.Link, label: "Links" },
  { type: KnowledgeItemType.Design, label: "Designs" },
  { type: KnowledgeItemType.OpenApi, label: "OpenAPI Specifications" },
  { type: KnowledgeItemType.Note, label: "Notes" },
];

const entryButton = "size-12! justify-center border p-0!";

export function KnowledgeHubNav() {
  const navigate = useStableNavigate();
  const activeType = UiStore((s) => s.activeKnowledgeItemType);
  const setActiveType = UiStore((s) => s.setActiveknowledgeItemType);
  const hubActive = activeType === null;

  return (
    <SidebarGroup className="px-1.5 md:px-0">
      <SidebarGroupContent>
        <SidebarMenu className="items-center gap-2">
          <SidebarMenuItem>
            <SidebarMenuButton
              tooltip="Knowledge Hub"
              aria-label="Knowledge Hub"
              isActive={hubActive}
              className={cn(entryButton, neutralLook.border, hubActive && neutralLook.background)}
              onClick={() => {
                setActiveType(null);
                navigate(homePath());
              }}
            >
              <Library
                size={24}
                className={cn("size-6!", hubActive ? neutralLook.text : "text-muted-foreground")}
              />
            </SidebarMenuButton>
          </SidebarMenuItem>
          {hubContentEntries.map(({ type, label }) => {
            const active = activeType === type;
            const look = itemTypeLooks[type];
            return (
              <SidebarMenuItem key={type}>
                <SidebarMenuButton
                  tooltip={label}
                  aria-label={label}
                  isActive={active}
                  className={cn(entryButton, look.border, active && look.background)}
                  onClick={() => {
                    setActiveType(type);
                    navigate(itemsPath(type));
                  }}
                >
                  <ItemTypeIcon type={type} size={36} />
                </SidebarMenuButton>
              </SidebarMenuItem>
            );
          })}
        </SidebarMenu>
      </SidebarGroupContent>
    </SidebarGroup>
  );
}
