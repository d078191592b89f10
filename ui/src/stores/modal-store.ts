import { create } from "zustand";

export const CREATE_PROJECT = "CreateProject";
export const MANAGE_PROJECTS = "ManageProjects";
export const CONFIRM_ACTION = "ConfirmAction";
export const SETTINGS = "Settings";

export interface ModalEntry {
  name: string;
  id: string;
  props: Record<string, unknown>;
}

export type ModalRequest = Omit<ModalEntry, "id" | "props"> & Partial<Pick<ModalEntry, "id" | "props">>;

interface ModalState {
  modals: ModalEntry[];
  open: (entry: ModalRequest) => void;
  close: () => void;
  closeById: (id: string) => void;
  closeAll: () => void;
  isOpen: (name: string) => boolean;
}

export const ModalStore = create<ModalState>()((set, get) => ({
  modals: [],
  open: (entry) =>
    set((state) => ({
      modals: [
        ...state.modals,
        { name: entry.name, id: entry.id ?? `${entry.name}-${Date.now()}`, props: entry.props ?? {} },
      ],
    })),
  close: () => set((state) => ({ modals: state.modals.slice(0, -1) })),
  closeById: (id) => set((state) => ({ modals: state.modals.filter((m) => m.id !== id) })),
  closeAll: () => set({ modals: [] }),
  isOpen: (name) => get().modals.some((m) => m.name === name),
}));

const entryOf = (name: string, props: Record<string, unknown> = {}): ModalEntry => ({
  name,
  id: `${name}-${Date.now()}`,
  props,
});

export const createProjectModal = () => entryOf(CREATE_PROJECT);
export const manageProjectsModal = () => entryOf(MANAGE_PROJECTS);
export const confirmActionModal = (props: Record<string, unknown>) => entryOf(CONFIRM_ACTION, props);
export const settingsModal = () => entryOf(SETTINGS);
