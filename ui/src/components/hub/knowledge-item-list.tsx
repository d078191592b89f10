import { useNavigate } from "react-router";
import { ErrorAlert } from "@/components/error-alert";
import { ItemTypeLabel } from "@/components/item-type-icon";
import {
  SidebarMenu,
  SidebarMenuButton,
  SidebarMenuItem,
  SidebarMenuSkeleton,
} from "@/components/ui/sidebar";
import type { KnowledgeItem } from "@/models/knowledge-item";
import { routePatterns, viewItemPath } from "@/routes/paths";
import { UiStore } from "@/stores/ui-store";
import type { FilterState } from "./filter-state";
import { useLoadMore, useSidebarItems } from "./use-sidebar-items";

export function KnowledgeItemList({ filterState }: { filterState: FilterState }) {
  const navigate = useNavigate();
  const selectedId = UiStore((s) => s.selectedKnowledgeItem?.id);
  const items = useSidebarItems(filterState);
  const { data, isPending, isError, isFetchingNextPage } = items;
  const { sentinel, showSentinel } = useLoadMore(items);

  if (isError) return <ErrorAlert errorMessage="Failed to load knowledge items" />;
  if (isPending) {
    return (
      <SidebarMenu aria-busy="true" aria-label="Loading knowledge items">
        {Array.from({ length: 5 }, (_, i) => (
          <SidebarMenuItem key={i}>
            <SidebarMenuSkeleton showIcon />
          </SidebarMenuItem>
        ))}
      </SidebarMenu>
    );
  }
  if (data.pages[0].length === 0) return null;

  const choose = (item: KnowledgeItem) => {
    const path = viewItemPath(item.knowledgeItemType, item.id);
    UiStore.getState().setSelectedKnowledgeItem(item);
    console.log("Navigation details:", {
      type: item.knowledgeItemType,
      id: item.id,
      path,
      pattern: routePatterns.view,
    });
    navigate(path);
  };

  const hover = (item: KnowledgeItem | null) => {
    const { selectedKnowledgeItem, setHoveredKnowledgeItem } = UiStore.getState();
    if (!selectedKnowledgeItem) setHoveredKnowledgeItem(item);
  };

  return (
    <div className="flex flex-col gap-1 p-2" data-testid="knowledge-item-list">
      {data.pages.map((page, index) => (
        <SidebarMenu key={index}>
          {page.map((item) => (
            <SidebarMenuItem key={item.id}>
              <SidebarMenuButton
                isActive={item.id === selectedId}
                onClick={() => choose(item)}
                onMouseEnter={() => hover(item)}
                onMouseLeave={() => hover(null)}
              >
                <ItemTypeLabel type={item.knowledgeItemType} label={item.title} />
              </SidebarMenuButton>
            </SidebarMenuItem>
          ))}
        </SidebarMenu>
      ))}
      {showSentinel && (
        <div ref={sentinel} data-testid="list-sentinel">
          {isFetchingNextPage && <SidebarMenuSkeleton showIcon />}
        </div>
      )}
    </div>
  );
}
