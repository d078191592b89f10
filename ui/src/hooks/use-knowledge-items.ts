import { useInfiniteQuery, useMutation, useQuery, useQueryClient } from "@tanstack/react-query";
import { useAuth } from "@/auth/use-auth";
import { KnowledgeItemApi } from "@/lib/knowledge-item-api";
import { queryKeys } from "@/lib/query-keys";
import type { ItemFormData } from "@/models/item-schemas";
import type { KnowledgeItemFilters } from "@/models/knowledge-item";

// Screens read and change items only through these hooks; the user of every call is the
// signed-in subject, or the empty text without one (the queries are then disabled).

const useSubject = () => useAuth().user?.sub ?? "";

/**
 * The paged list. Offsets run 0, limit, 2 x limit, ...; paging ends at the first empty page,
 * so a short page is followed by one more request. `marker` only takes part in the key.
 */
export function useKnowledgeItems(limit: number, marker: string | number, filters: KnowledgeItemFilters) {
  const sub = useSubject();
  return useInfiniteQuery({
    queryKey: queryKeys.knowledgeItems.paginated(limit, marker, filters).queryKey,
    queryFn: ({ pageParam }) => KnowledgeItemApi.getKnowledgeItems(sub, limit, pageParam, filters),
    initialPageParam: 0,
    getNextPageParam: (lastPage, allPages) => (lastPage.length > 0 ? allPages.length * limit : undefined),
    enabled: sub !== "",
  });
}

export function useKnowledgeItemWithFile(id: string) {
  const sub = useSubject();
  return useQuery({
    queryKey: queryKeys.knowledgeItems.detail(id).queryKey,
    queryFn: () => KnowledgeItemApi.getKnowledgeItemWithFile(sub, id),
    enabled: sub !== "" && id !== "",
  });
}

/** Callbacks of the calling screen, run after the hook's own. */
export interface MutationCallbacks<TData, TVariables> {
  onSuccess?: (data: TData, variables: TVariables) => unknown;
  onError?: (error: unknown, variables: TVariables) => unknown;
}

function useItemMutation<TData, TVariables>(
  mutationFn: (variables: TVariables) => Promise<TData>,
  callbacks: MutationCallbacks<TData, TVariables> | undefined,
  invalidatesItems: boolean,
) {
  const queryClient = useQueryClient();
  return useMutation({
    mutationFn,
    onSuccess: async (data, variables) => {
      if (invalidatesItems) {
        await queryClient.invalidateQueries({ queryKey: queryKeys.knowledgeItems._def });
      }
      await callbacks?.onSuccess?.(data, variables);
    },
    onError: async (error, variables) => {
      console.error(error);
      await callbacks?.onError?.(error, variables);
    },
  });
}

export interface CreateKnowledgeItemVariables {
  knowledgeItemType: string;
  formData: ItemFormData;
}

export function useCreateKnowledgeItem(callbacks?: MutationCallbacks<void, CreateKnowledgeItemVariables>) {
  const sub = useSubject();
  return useItemMutation(
    ({ knowledgeItemType, formData }: CreateKnowledgeItemVariables) =>
      KnowledgeItemApi.createKnowledgeItem(sub, knowledgeItemType, formData),
    callbacks,
    true,
  );
}

export interface UpdateKnowledgeItemVariables {
  id: string;
  formData: ItemFormData;
}

export function useUpdateKnowledgeItem(callbacks?: MutationCallbacks<void, UpdateKnowledgeItemVariables>) {
  const sub = useSubject();
  return useItemMutation(
    ({ id, formData }: UpdateKnowledgeItemVariables) =>
      KnowledgeItemApi.updateKnowledgeItem(sub, id, formData),
    callbacks,
    true,
  );
}

export interface ItemIdVariables {
  id: string;
}

export function useToggleFavourite(callbacks?: MutationCallbacks<void, ItemIdVariables>) {
  const sub = useSubject();
  return useItemMutation(
    ({ id }: ItemIdVariables) => KnowledgeItemApi.toggleStarOnKnowledgeItem(sub, id),
    callbacks,
    true,
  );
}

export function useDeleteKnowledgeItem(callbacks?: MutationCallbacks<void, ItemIdVariables>) {
  const sub = useSubject();
  return useItemMutation(
    ({ id }: ItemIdVariables) => KnowledgeItemApi.deleteKnowledgeItem(sub, id),
    callbacks,
    true,
  );
}

export interface AddFileVariables {
  filePath: string;
  originalName: string;
}

/** Copies a file into the application's storage; the result is the new file's id. */
export function useAddFile(callbacks?: MutationCallbacks<string, AddFileVariables>) {
  return useItemMutation(
    ({ filePath, originalName }: AddFileVariables) => KnowledgeItemApi.addFile(filePath, originalName),
    callbacks,
    false,
  );
}
