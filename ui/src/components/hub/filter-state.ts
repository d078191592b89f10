import type { KnowledgeItemType } from "@/models/knowledge-item-type";

export type SortOrder = "recent" | "oldest" | "updated" | "alphabetical" | "alphabetical-desc";
export type FilterType = "all" | "starred" | "week" | "month" | "quarter";

export interface FilterState {
  sortOrder: SortOrder;
  filterType: FilterType;
  tags: string[];
}

export const initialFilterState: FilterState = { sortOrder: "recent", filterType: "all", tags: [] };

export const sortOptions: { value: SortOrder; label: string }[] = [
  { value: "recent", label: "Recently Created" },
  { value: "oldest", label: "Oldest First" },
  { value: "updated", label: "Recently Updated" },
  { value: "alphabetical", label: "A-Z" },
  { value: "alphabetical-desc", label: "Z-A" },
];

export const filterOptions: { value: FilterType; label: string }[] = [
  { value: "all", label: "All Items" },
  { value: "starred", label: "Favourites" },
  { value: "week", label: "Last 7 Days" },
  { value: "month", label: "Last 30 Days" },
  { value: "quarter", label: "Last 90 Days" },
];

/** One for a time window or "Favourites", plus one per tag; the sort order does not count. */
export const activeFilterCount = (state: FilterState) =>
  (state.filterType !== "all" ? 1 : 0) + state.tags.length;

/**
 * The `filters` of every list request: the chosen kind (null for the hub), the active project
 * (the empty text, which the back end reads as no project), the sort and time window, the
 * tags only when there are some, and `isFavourite` only for "Favourites".
 */
export function listFilters(
  state: FilterState,
  knowledgeItemType: KnowledgeItemType | null,
  projectId: string | undefined,
) {
  return {
    knowledgeItemType,
    projectId: projectId ?? "",
    sortOrder: state.sortOrder,
    filterType: state.filterType,
    ...(state.tags.length > 0 && { tags: state.tags }),
    ...(state.filterType === "starred" && { isFavourite: true }),
  };
}
