import type { KnowledgeItem, KnowledgeItemWithFile, StoredFile } from "@/models/knowledge-item";
import { testUser } from "./app-harness";

/** A reply of get_knowledge_item_with_file: a note of the test user, changed by `item`. */
export function itemWithFile(
  item: Partial<Omit<KnowledgeItem, "knowledgeItemType">> & { knowledgeItemType?: string } = {},
  file: Partial<StoredFile> | null = null,
): KnowledgeItemWithFile {
  return {
    knowledgeItem: {
      id: "item-1",
      userId: testUser.sub,
      projectId: null,
      projectName: null,
      knowledgeItemType: "note",
      title: "Release checklist",
      description: null,
      tags: [],
      createdAt: 1_700_000_000,
      updatedAt: 1_700_000_000,
      isFavourite: false,
      content: "Ship it",
      language: null,
      url: null,
      format: null,
      sourceUrl: null,
      version: null,
      specification: null,
      ...item,
    } as KnowledgeItem,
    file: file && {
      id: "file-1",
      originalName: "spec.yaml",
      filePath: "/home/u/.local/share/com.quillmark.app/files/documents/file-1.yaml",
      fileType: "document",
      fileSize: 10,
      mimeType: null,
      hash: "0".repeat(64),
      createdAt: 1_700_000_000,
      updatedAt: 1_700_000_000,
      syncStatus: "pending",
      cloudUrl: null,
      ...file,
    },
  };
}
