import { useMemo } from "react";
import { useQueryClient } from "@tanstack/react-query";
import { useLiveQuery } from "@tanstack/react-db";
import { useAuth } from "@/auth/use-auth";
import { ProjectStore } from "@/stores/project-store";
import {
  getProjectCollection,
  projectsQueryKey,
  withoutVirtualMembers,
  type ProjectCollection,
} from "./project-collection";
import type { ProjectRecord } from "@/models/project-record";

export interface ProjectValues {
  name: string;
  description?: string | null;
  tags?: string[];
}

export interface Projects {
  /** In the order the live query yields them; the back end sends the latest change first. */
  projects: ProjectRecord[];
  isLoading: boolean;
  /**
   * Whether the back end has the project under this id. A new project is only the page's
   * optimistic entry, under an id the back end never stores, until the refetch after
   * `create_project` brings the stored record; until then it cannot be chosen, renamed,
   * deleted or sent as an item's project.
   */
  isStored: (id: string) => boolean;
  choose: (project: ProjectRecord | null) => void;
  /** Throws when the entry itself is refused (schema); a refused `create_project` rolls back. */
  create: (values: ProjectValues) => void;
  update: (id: string, values: ProjectValues) => void;
  remove: (id: string) => void;
}

// The back end's failure is logged by the project wrapper and undoes the local change; the
// dialogs have closed by then, so nothing more is shown.
const settle = (persisted: Promise<unknown>, onFailure?: () => void) =>
  void persisted.catch(() => onFailure?.());

/** The projects of the signed-in user (the empty user id without one), and their changes. */
export function useProjects(): Projects {
  const userId = useAuth().user?.sub ?? "";
  const queryClient = useQueryClient();
  const collection: ProjectCollection = getProjectCollection(userId, undefined, queryClient);
  const { data, isLoading } = useLiveQuery((q) => q.from({ project: collection }));
  // Stable records between renders, so a form bound to one resets only when it changes.
  const projects = useMemo(() => (data ?? []).map(withoutVirtualMembers), [data]);

  const isStored = (id: string) =>
    (queryClient.getQueryData<ProjectRecord[]>(projectsQueryKey(userId)) ?? []).some(
      (project) => project.id === id,
    );

  const choose = (project: ProjectRecord | null) => {
    if (project && !isStored(project.id)) return;
    ProjectStore.getState().setActiveProject(project && withoutVirtualMembers(project));
  };

  return {
    projects,
    isLoading,
    isStored,
    choose,
    create: (values) => {
      const transaction = collection.insert({
        id: crypto.randomUUID(),
        name: values.name,
        description: values.description,
        tags: values.tags ?? [],
      });
      settle(transaction.when("settled"));
    },
    update: (id, values) => {
      if (!isStored(id)) return;
      const transaction = collection.update(id, (draft) => {
        draft.name = values.name;
        draft.description = values.description;
        draft.tags = values.tags ?? [];
      });
      settle(transaction.when("settled"));
    },
    remove: (id) => {
      if (!isStored(id)) return;
      // The active project must not outlive its record: the list would show nothing and
      // every new item would name a project that is gone.
      const { activeProject, setActiveProject } = ProjectStore.getState();
      const wasActive = activeProject?.id === id ? activeProject : null;
      if (wasActive) setActiveProject(null);
      const transaction = collection.delete(id);
      settle(transaction.when("settled"), () => {
        if (wasActive && ProjectStore.getState().activeProject === null) setActiveProject(wasActive);
      });
    },
  };
}
