import { invoke, type InvokeArgs } from "@/lib/ipc";

/**
 * Calls a back-end command; a failure is logged as `consoleText` and the error, then rethrown
 * unchanged (the back end's error text), so callers see what the back end said. Arguments
 * given as a function are built inside the guard, so a request builder's error is logged alike.
 */
export async function invokeLogged<T>(
  consoleText: string,
  command: string,
  args: InvokeArgs | (() => InvokeArgs),
): Promise<T> {
  try {
    return await invoke<T>(command, typeof args === "function" ? args() : args);
  } catch (error) {
    console.error(consoleText, error);
    throw error;
  }
}
