import { FileQuestionMark } from "lucide-react";
import { ItemTypeLabel } from "@/components/item-type-icon";
import { Button } from "@/components/ui/button";
import {
  SidebarMenu,
  SidebarMenuButton,
  SidebarMenuItem,
  SidebarMenuSkeleton,
} from "@/components/ui/sidebar";
import { cn } from "@/lib/utils";
import type { KnowledgeItem } from "@/models/knowledge-item";

export interface SearchResultsProps {
  query: string;
  results?: KnowledgeItem[];
  isLoading?: boolean;
  onSelectItem: (item: KnowledgeItem) => void;
  onBackToBrowse: () => void;
  className?: string;
}

export function SearchResults({
  query,
  results = [],
  isLoading = false,
  onSelectItem,
  onBackToBrowse,
  className,
}: SearchResultsProps) {
  const count = results.length;
  return (
    <div className={cn("flex min-h-0 flex-1 flex-col gap-2 p-2", className)}>
      <div className="flex min-w-0 flex-wrap items-center justify-between gap-x-2 px-2 text-sm">
        <span className="text-muted-foreground min-w-0 break-words">
          {count} result{count === 1 ? "" : "s"} for "{query}"
        </span>
        <Button variant="ghost" size="sm" onClick={onBackToBrowse}>
          Browse all items
        </Button>
      </div>
      {isLoading ? (
        Array.from({ length: 5 }, (_, i) => <SidebarMenuSkeleton key={i} showIcon />)
      ) : count === 0 ? (
        <div className="flex flex-col items-center gap-2 px-4 py-8 text-center">
          <FileQuestionMark className="text-muted-foreground size-10" />
          <h3 className="font-medium">No results found</h3>
          <p className="text-muted-foreground text-sm">
            Try adjusting your search terms or{" "}
            <Button variant="link" className="h-auto p-0" onClick={onBackToBrowse}>
              browse all items
            </Button>
          </p>
        </div>
      ) : (
        <SidebarMenu>
          {results.map((item) => (
            <SidebarMenuItem key={item.id}>
              <SidebarMenuButton onClick={() => onSelectItem(item)}>
                <ItemTypeLabel type={item.knowledgeItemType} label={item.title} />
              </SidebarMenuButton>
            </SidebarMenuItem>
          ))}
        </SidebarMenu>
      )}
    </div>
  );
}
