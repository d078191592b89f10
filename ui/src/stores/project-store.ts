import { create } from "zustand";
import type { ProjectRecord } from "@/models/project-record";

export interface ProjectState {
  /** The project that the sidebar list and the create pages use; null means "All Projects". */
  activeProject: ProjectRecord | null;
  setActiveProject: (project: ProjectRecord | null) => void;
}

// In memory only: a reload starts at "All Projects".
export const ProjectStore = create<ProjectState>()((set) => ({
  activeProject: null,
  setActiveProject: (project) => set({ activeProject: project }),
}));
