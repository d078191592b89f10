import { invokeLogged } from "@/lib/invoke-logged";
import type { ProjectRecord } from "@/models/project-record";

// The back end's project commands. Each failure is logged with its own text and rethrown
// unchanged (the back end's error text).
export const ProjectApi = {
  getAllProjects: (userId: string) =>
    invokeLogged<ProjectRecord[]>("Failed to fetch all projects.", "get_projects", { userId }),

  getProject: (userId: string, id: string) =>
    invokeLogged<ProjectRecord | null>("Failed to fetch project", "get_project", { userId, id }),

  // The request carries the page's own id; the back end stores the project under one it makes.
  createProject: (userId: string, project: ProjectRecord) =>
    invokeLogged<void>("Failed to create project.", "create_project", {
      request: { userId, ...project },
    }),

  updateProject: (userId: string, project: ProjectRecord) => {
    console.log("update project", { project });
    return invokeLogged<void>("Failed to update project.", "update_project", {
      userId,
      request: { userId, ...project },
    });
  },

  deleteProject: (userId: string, id: string) =>
    invokeLogged<void>("Failed to delete project.", "delete_project", {
      userId,
      request: { id },
    }),
};
