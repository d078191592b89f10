import { create } from "zustand";
import type { KnowledgeItem } from "@/models/knowledge-item";
import type { KnowledgeItemType } from "@/models/knowledge-item-type";

export type ContextTab = "ai-assistant" | "history" | "activity";

/** An item of the sidebar list, as the list query received it. */
export type SidebarKnowledgeItem = KnowledgeItem;

export interface UiState {
  hoveredKnowledgeItem: SidebarKnowledgeItem | null;
  selectedKnowledgeItem: SidebarKnowledgeItem | null;
  isContextSidebarCollapsed: boolean;
  activeContextTab: ContextTab;
  setHoveredKnowledgeItem: (item: SidebarKnowledgeItem | null) => void;
  setSelectedKnowledgeItem: (item: SidebarKnowledgeItem | null) => void;
  setContextSidebarCollapsed: (collapsed: boolean) => void;
  setActiveContextTab: (tab: ContextTab) => void;
  searchQuery: string;
  isCreateModalOpen: boolean;
  activeKnowledgeItemType: KnowledgeItemType | null;
  showStarredOnly: boolean;
  setShowStarredOnly: (value: boolean) => void;
  setSearchQuery: (query: string) => void;
  toggleCreateModal: (open?: boolean) => void;
  setActiveknowledgeItemType: (type: KnowledgeItemType | null) => void;
}

export const UiStore = create<UiState>()((set) => ({
  hoveredKnowledgeItem: null,
  selectedKnowledgeItem: null,
  isContextSidebarCollapsed: true,
  activeContextTab: "ai-assistant",
  setHoveredKnowledgeItem: (item) => set({ hoveredKnowledgeItem: item }),
  setSelectedKnowledgeItem: (item) => set({ selectedKnowledgeItem: item }),
  setContextSidebarCollapsed: (collapsed) => set({ isContextSidebarCollapsed: collapsed }),
  setActiveContextTab: (tab) => set({ activeContextTab: tab }),
  searchQuery: "",
  isCreateModalOpen: false,
  activeKnowledgeItemType: null,
  showStarredOnly: false,
  setShowStarredOnly: (value) => set({ showStarredOnly: value }),
  setSearchQuery: (query) => set({ searchQuery: query }),
  toggleCreateModal: (open) => set((state) => ({ isCreateModalOpen: open ?? !state.isCreateModalOpen })),
  setActiveknowledgeItemType: (type) => set({ activeKnowledgeItemType: type }),
}));
