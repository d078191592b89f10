import { invoke } from "@/lib/ipc";
import type { ProjectRecord } from "@/models/project-record";

// The back end's project commands. Each failure is logged with its own text and rethrown
// unchanged (the back end's error text).
async function call<T>(consoleText: string, cmd: string, args: Record<string, unknown>) {
  try {
    return await invoke<T>(cmd, args);
  } catch (error) {
    console.error(consoleText, error);
    throw error;
  }
}

export const ProjectApi = {
  getAllProjects: (userId: string) =>
    call<ProjectRecord[]>("Failed to fetch all projects.", "get_projects", { userId }),

  getProject: (userId: string, id: string) =>
    call<ProjectRecord | null>("Failed to fetch project", "get_project", { userId, id }),

  // The request carries the page's own id; the back end stores the project under one it makes.
  createProject: (userId: string, project: ProjectRecord) =>
    call<void>("Failed to create project.", "create_project", {
      request: { userId, ...project },
    }),

  updateProject: (userId: string, project: ProjectRecord) => {
    console.log("update project", { project });
    return call<void>("Failed to update project.", "update_project", {
      userId,
      request: { userId, ...project },
    });
  },

  deleteProject: (userId: string, id: string) =>
    call<void>("Failed to delete project.", "delete_project", { userId, request: { id } }),
};
