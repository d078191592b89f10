import type { QueryClient } from "@tanstack/react-query";
import { createCollection } from "@tanstack/react-db";
import { queryCollectionOptions } from "@tanstack/query-db-collection";
import { queryClient as appQueryClient } from "@/lib/query-client";
import { ProjectApi } from "./project-api";
import { ProjectRecordSchema, type ProjectRecord } from "@/models/project-record";

export type ProjectFilters = Record<string, unknown>;

export const projectsQueryKey = (userId: string, filters?: ProjectFilters) =>
  ["projects", userId, filters] as const;

// Rows read from the collection carry its virtual members ($key, $origin, ...); they are
// not part of the project and never go to the back end.
export function withoutVirtualMembers(project: object): ProjectRecord {
  return Object.fromEntries(
    Object.entries(project).filter(([name]) => !name.startsWith("$")),
  ) as ProjectRecord;
}

function makeProjectCollection(
  userId: string,
  filters: ProjectFilters | undefined,
  queryClient: QueryClient,
) {
  const collection = createCollection(
    queryCollectionOptions({
      queryKey: projectsQueryKey(userId, filters),
      queryFn: () => ProjectApi.getAllProjects(userId),
      queryClient,
      getKey: (project: ProjectRecord) => project.id,
      schema: ProjectRecordSchema,
      // One mutation per transaction; after the back end took it, the refetch brings the
      // stored state (a new project comes back under the id the back end made).
      onInsert: async ({ transaction }) => {
        await ProjectApi.createProject(userId, withoutVirtualMembers(transaction.mutations[0].modified));
        await collection.utils.refetch();
      },
      onUpdate: async ({ transaction }) => {
        await ProjectApi.updateProject(userId, withoutVirtualMembers(transaction.mutations[0].modified));
        await collection.utils.refetch();
      },
      onDelete: async ({ transaction }) => {
        await ProjectApi.deleteProject(userId, String(transaction.mutations[0].key));
        await collection.utils.refetch();
      },
    }),
  );
  return collection;
}

export type ProjectCollection = ReturnType<typeof makeProjectCollection>;

// One collection per user and filters for the life of the page. The JSON text of the pair
// names a key object, which holds the collection weakly. The page has one query client; a
// component test brings its own, and with it a fresh set of collections.
const keyObjectsByClient = new WeakMap<QueryClient, Map<string, object>>();
const collections = new WeakMap<object, ProjectCollection>();

export function getProjectCollection(
  userId: string,
  filters?: ProjectFilters,
  queryClient: QueryClient = appQueryClient,
): ProjectCollection {
  let keyObjects = keyObjectsByClient.get(queryClient);
  if (!keyObjects) {
    keyObjects = new Map();
    keyObjectsByClient.set(queryClient, keyObjects);
  }
  const text = JSON.stringify({ userId, filters });
  let keyObject = keyObjects.get(text);
  if (!keyObject) {
    keyObject = {};
    keyObjects.set(text, keyObject);
  }
  let collection = collections.get(keyObject);
  if (!collection) {
    collection = makeProjectCollection(userId, filters, queryClient);
    collections.set(keyObject, collection);
  }
  return collection;
}
