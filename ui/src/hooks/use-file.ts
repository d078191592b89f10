import { useQuery } from "@tanstack/react-query";
import { readTextFile } from "@/lib/shell";

// Stored files change only through the item's own pages; a read stays fresh for 5 minutes.
const FILE_STALE_TIME = 300_000;

export interface FileQueryOptions {
  enabled?: boolean;
}

/** The text of the stored file at `path`, read through the shell. */
export function useTextFile(path: string, { enabled = true }: FileQueryOptions = {}) {
  return useQuery({
    queryKey: ["textFile", path],
    queryFn: async () => {
      try {
        return await readTextFile(path);
      } catch (error) {
        console.error(`Error reading text from file at filePath ${path}`, error);
        throw error;
      }
    },
    staleTime: FILE_STALE_TIME,
    enabled,
  });
}

/** The stored file at `path`, read through the shell and parsed as JSON. */
export function useJsonFile<T = unknown>(path: string, { enabled = true }: FileQueryOptions = {}) {
  return useQuery({
    queryKey: ["jsonFile", path],
    queryFn: async (): Promise<T> => {
      try {
        return JSON.parse(await readTextFile(path)) as T;
      } catch (error) {
        console.error(`Error reading text from file at filePath: ${path} and then parsing to JSON.`, error);
        throw error;
      }
    },
    staleTime: FILE_STALE_TIME,
    enabled,
  });
}
