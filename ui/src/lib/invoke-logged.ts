import { invoke, type InvokeArgs } from "@/lib/ipc";

/**
 * Runs `run`; a failure, thrown at once or rejected later, is logged as `consoleText` and the
 * error, then rethrown unchanged (the back end's error text), so callers see what it said.
 */
export async function logFailure<T>(consoleText: string, run: () => Promise<T>): Promise<T> {
  try {
    return await run();
  } catch (error) {
    console.error(consoleText, error);
    throw error;
  }
}

/** Calls a back-end command, logging its failure as `consoleText`. */
export const invokeLogged = <T>(consoleText: string, command: string, args: InvokeArgs): Promise<T> =>
  logFailure(consoleText, () => invoke<T>(command, args));
