import type { KnowledgeItemType } from "./knowledge-item-type";

// The back end's objects as they arrive (null where a member is absent). The page converts
// nothing: the back end writes the same kind words as `KnowledgeItemType`.

export interface KnowledgeItem {
  id: string;
  userId: string;
  projectId: string | null;
  projectName: string | null;
  knowledgeItemType: KnowledgeItemType;
  title: string;
  description: string | null;
  tags: string[];
  createdAt: number;
  updatedAt: number;
  isFavourite: boolean;
  content: string | null;
  language: string | null;
  url: string | null;
  format: string | null;
  sourceUrl: string | null;
  version: string | null;
  specification: string | null;
}

export interface StoredFile {
  id: string;
  originalName: string;
  filePath: string;
  fileType: "image" | "document" | "text" | "code" | "pdf" | "other";
  fileSize: number;
  mimeType: string | null;
  hash: string;
  createdAt: number;
  updatedAt: number;
  syncStatus: string;
  cloudUrl: string | null;
}

export interface KnowledgeItemWithFile {
  knowledgeItem: KnowledgeItem;
  file: StoredFile | null;
}

export interface Project {
  id: string;
  userId: string;
  name: string;
  description: string | null;
  tags: string[] | null;
  createdAt: number;
  updatedAt: number;
}

/** The list command's `filters`; every member optional, all joined by AND. */
export interface KnowledgeItemFilters {
  /** null while the hub (every kind) is chosen. */
  knowledgeItemType?: KnowledgeItemType | null;
  isFavourite?: boolean;
  projectId?: string;
  sortOrder?: string;
  filterType?: string;
  tags?: string[];
}
