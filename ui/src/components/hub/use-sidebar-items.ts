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
 * fetched, the next page is asked for. It stays in view under a short list, so each page
 * that arrives (even one that came too fast to show the fetch) asks for the one after it. A refetch of the loaded pages counts as a
 * fetch: a next page asked for during it would be dropped, and nothing would ask again.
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
  const { ref, inView } = useInView({ threshold: 0.1, rootMargin: "50px" });
  const pageCount = data?.pages.length ?? 0;
  useEffect(() => {
    if (inView && hasNextPage && !isFetching) void fetchNextPage();
  }, [inView, hasNextPage, isFetching, fetchNextPage, pageCount]);
  return { sentinel: ref, showSentinel: hasNextPage || isFetchingNextPage };
}
