import { createQueryKeyStore } from "@lukemorales/query-key-factory";
import type { KnowledgeItemFilters } from "@/models/knowledge-item";
import { getUserById } from "@/packages/api-client";

/**
 * Every query key of the page. A key starts with its group and entry names; the group key
 * (["knowledgeItems"]) prefixes every knowledge-item query, so one invalidation reaches them all.
 */
export const queryKeys = createQueryKeyStore({
  knowledgeItems: {
    paginated: (limit: number, marker: string | number, filters: KnowledgeItemFilters) => [
      limit,
      marker,
      filters,
    ],
    detail: (id: string) => [id],
  },
  files: {
    text: (path: string) => [path, "text"],
    json: (path: string) => [path, "json"],
    bytes: (path: string) => [path, "bytes"],
  },
  users: {
    detail: (id: string) => ({ queryKey: [id], queryFn: () => getUserById(id) }),
  },
  projects: {
    paginated: (a: string | number | object) => [a],
    detail: (id: string) => [id],
  },
});
