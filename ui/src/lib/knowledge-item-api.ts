import { invokeLogged, logFailure } from "@/lib/invoke-logged";
import { invoke } from "@/lib/ipc";
import { buildCreateRequest, buildUpdateRequest, type ItemFormData } from "@/models/item-schemas";
import type { KnowledgeItem, KnowledgeItemFilters, KnowledgeItemWithFile } from "@/models/knowledge-item";

/** The page's only road to the back end's knowledge-item and file commands. */
export const KnowledgeItemApi = {
  getKnowledgeItem: (userId: string, id: string) =>
    invokeLogged<KnowledgeItem | null>("Error when fetching knowledge item", "get_knowledge_item", {
      userId,
      id,
    }),

  getKnowledgeItemWithFile: (userId: string, id: string) =>
    invokeLogged<KnowledgeItemWithFile | null>(
      "Error when fetching knowledge item",
      "get_knowledge_item_with_file",
      { userId, id },
    ),

  getKnowledgeItems: (userId: string, limit: number, offset: number, filters: KnowledgeItemFilters) =>
    invokeLogged<KnowledgeItem[]>("Failed to fetch knowledge items.", "get_knowledge_items", {
      userId,
      limit,
      offset,
      filters,
    }),

  createKnowledgeItem: async (userId: string, kind: string, formData: ItemFormData) => {
    // The request is built inside the guard, so a validation failure logs the same text.
    await logFailure("Error in creating knowledge item", () =>
      invoke<null>("create_knowledge_item", { request: buildCreateRequest(userId, kind, formData) }),
    );
  },

  updateKnowledgeItem: async (userId: string, id: string, formData: ItemFormData) => {
    await logFailure("Failed to update knowledge item", () =>
      invoke<KnowledgeItem>("update_knowledge_item", { request: buildUpdateRequest(userId, id, formData) }),
    );
  },

  deleteKnowledgeItem: async (userId: string, id: string) => {
    await invokeLogged<null>("Failed to delete knowledge item.", "delete_knowledge_item", {
      userId,
      id,
    });
  },

  toggleStarOnKnowledgeItem: async (userId: string, id: string) => {
    await invokeLogged<null>("Failed to toggle a knowledge item", "toggle_knowledge_item_as_favourite", {
      userId,
      id,
    });
  },

  addFile: (filePath: string, originalName: string) =>
    invokeLogged<string>("Failed to upload a file", "add_file", {
      request: { filePath, originalName },
    }),

  deleteFile: async (fileId: string) => {
    await invokeLogged<null>("Failed to delete file", "delete_file", { fileId });
  },
};
