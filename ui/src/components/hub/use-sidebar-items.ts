import { useEffect } from "react";
import { useInView } from "react-intersection-observer";
import { useKnowledgeItems } from "@/hooks/use-knowledge-items";
import { ProjectStore } from "@/stores/project-store";
import { UiStore } from "@/stores/ui-store";
import { listFilters, type FilterState } from "./filter-state";

export const PAGE_SIZE = 20;

/** The sidebar's paged list: narrowed by the chosen kind, the active project and the filters. */
export function useSidebarItems(filterState: FilterState) {
  const knowledgeItemType = UiStore((s) => s.activeKnowledgeItemType);
  const projectId = ProjectStore((s) => s.activeProject?.id);
  return useKnowledgeItems(PAGE_SIZE, 1, listFilters(filterState, knowledgeItemType, projectId));
}

/**
 * A sentinel under the pages: while it is in view, a next page exists and nothing is being
 * fetched, the next page is asked for. A refetch of the loaded pages counts as a fetch: a next
 * page asked for during it would be dropped, so the end of a refetch asks again.
 *
 * The sentinel is a new element for each page count (`sentinelKey`), so the observer reports
 * on it afresh once the new rows are laid out: under a short list it is still in view and asks
 * for the page after, below a long one it is not. What the observer said of the element before
 * (now detached) no longer counts; it would ask for a second page that nobody scrolled to.
 */
export function useLoadMore({
  data,
  hasNextPage,
  isFetching,
  isFetchingNextPage,
  fetchNextPage,
}: Pick<
  ReturnType<typeof useSidebarItems>,
  "data" | "hasNextPage" | "isFetching" | "isFetchingNextPage" | "fetchNextPage"
>) {
  const { ref, inView, entry } = useInView({ threshold: 0.1, rootMargin: "50px" });
  useEffect(() => {
    // Read after the commit: by then a replaced sentinel is detached.
    const current = inView && entry !== undefined && entry.target.isConnected;
    if (current && hasNextPage && !isFetching) void fetchNextPage();
  }, [inView, entry, hasNextPage, isFetching, fetchNextPage]);
  return {
    sentinel: ref,
    sentinelKey: data?.pages.length ?? 0,
    showSentinel: hasNextPage || isFetchingNextPage,
  };
}
