import { useMemo } from "react";
import { SidebarMenuSkeleton } from "@/components/ui/sidebar";
import type { KnowledgeItem } from "@/models/knowledge-item";
import type { FilterState } from "./filter-state";
import { SearchResults } from "./search-results";
import { useLoadMore, useSidebarItems } from "./use-sidebar-items";

/** Whether the item's title, description or one of its tags holds the text, in any case. */
export function matchesSearch(item: KnowledgeItem, query: string): boolean {
  const text = query.trim().toLowerCase();
  if (text === "") return false;
  return [item.title, item.description ?? "", ...(item.tags ?? [])].some((field) =>
    field.toLowerCase().includes(text),
  );
}

/**
 * The search of the sidebar: the list's own items (same kind, project and filters), narrowed
 * to those that match. It reads on through the list's pages while the end of the results is
 * in view, so a scarce match further down is found without loading everything at once.
 */
export function ItemSearch({
  filterState,
  query,
  onSelectItem,
  onBackToBrowse,
}: {
  filterState: FilterState;
  query: string;
  onSelectItem: (item: KnowledgeItem) => void;
  onBackToBrowse: () => void;
}) {
  const items = useSidebarItems(filterState);
  const { sentinel, sentinelKey, showSentinel } = useLoadMore(items);
  const searching = query.trim() !== "";
  const results = useMemo(
    () => (items.data?.pages.flat() ?? []).filter((item) => matchesSearch(item, query)),
    [items.data, query],
  );

  return (
    <>
      <SearchResults
        query={query}
        results={results}
        isLoading={searching && items.isPending}
        onSelectItem={onSelectItem}
        onBackToBrowse={onBackToBrowse}
      />
      {searching && !items.isError && showSentinel && (
        <div key={sentinelKey} ref={sentinel} data-testid="search-sentinel" className="px-2">
          {items.isFetchingNextPage && <SidebarMenuSkeleton showIcon />}
        </div>
      )}
    </>
  );
}
