import { memo, useMemo } from "react";
import { ErrorAlert } from "@/components/error-alert";
import { ItemTypeLabel } from "@/components/item-type-icon";
import {
  SidebarMenu,
  SidebarMenuButton,
  SidebarMenuItem,
  SidebarMenuSkeleton,
} from "@/components/ui/sidebar";
import type { KnowledgeItem } from "@/models/knowledge-item";
import { routePatterns, viewItemPath } from "@/lib/paths";
import { useStableNavigate } from "@/lib/stable-navigate";
import { UiStore } from "@/stores/ui-store";
import type { FilterState } from "./filter-state";
import { useLoadMore, useSidebarItems } from "./use-sidebar-items";

/** The signed-in layout's handlers of an entry; they never change, so loaded pages stay put. */
function useEntryHandlers() {
  const navigate = useStableNavigate();
  return useMemo(
    () => ({
      choose(item: KnowledgeItem) {
        const path = viewItemPath(item.knowledgeItemType, item.id);
        UiStore.getState().setSelectedKnowledgeItem(item);
        console.log("Navigation details:", {
          type: item.knowledgeItemType,
          id: item.id,
          path,
          pattern: routePatterns.view,
        });
        navigate(path);
      },
      hover(item: KnowledgeItem | null) {
        const { selectedKnowledgeItem, setHoveredKnowledgeItem } = UiStore.getState();
        if (!selectedKnowledgeItem) setHoveredKnowledgeItem(item);
      },
    }),
    [navigate],
  );
}

type EntryHandlers = ReturnType<typeof useEntryHandlers>;

// One loaded page. A page that arrives, or a selection elsewhere, leaves the other pages'
// rows alone: the query keeps each loaded page's array as it was.
const ItemPage = memo(function ItemPage({
  page,
  selectedId,
  handlers,
}: {
  page: KnowledgeItem[];
  selectedId: string | undefined;
  handlers: EntryHandlers;
}) {
  return (
    <SidebarMenu>
      {page.map((item) => (
        <SidebarMenuItem key={item.id}>
          <SidebarMenuButton
            isActive={item.id === selectedId}
            onClick={() => handlers.choose(item)}
            onMouseEnter={() => handlers.hover(item)}
            onMouseLeave={() => handlers.hover(null)}
          >
            <ItemTypeLabel type={item.knowledgeItemType} label={item.title} />
          </SidebarMenuButton>
        </SidebarMenuItem>
      ))}
    </SidebarMenu>
  );
});

export function KnowledgeItemList({ filterState }: { filterState: FilterState }) {
  const selectedId = UiStore((s) => s.selectedKnowledgeItem?.id);
  const handlers = useEntryHandlers();
  const items = useSidebarItems(filterState);
  const { data, isPending, isError, isFetchingNextPage } = items;
  const { sentinel, sentinelKey, showSentinel } = useLoadMore(items);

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

  return (
    <div className="flex flex-col gap-1 p-2" data-testid="knowledge-item-list">
      {data.pages.map((page, index) => (
        <ItemPage
          key={index}
          page={page}
          selectedId={page.some((item) => item.id === selectedId) ? selectedId : undefined}
          handlers={handlers}
        />
      ))}
      {showSentinel && (
        <div key={sentinelKey} ref={sentinel} data-testid="list-sentinel">
          {isFetchingNextPage && <SidebarMenuSkeleton showIcon />}
        </div>
      )}
    </div>
  );
}
