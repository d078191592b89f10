// The one road from the page to the back end and the shell. Components and hooks call
// `invoke`; component tests replace this module.

export type InvokeArgs = Record<string, unknown> | Uint8Array | ArrayBuffer;

export interface InvokeOptions {
  headers?: Record<string, string> | Headers;
}

interface QuillmarkInternals {
  invoke(cmd: string, args?: InvokeArgs, options?: InvokeOptions): Promise<unknown>;
}

declare global {
  interface Window {
    __QUILLMARK_INTERNALS__?: QuillmarkInternals;
  }
}

// The back end may spell the GitHub-repository kind "gitHubRepo"; the page knows only
// "githubRepo", so replies are folded to it before any screen sees them.
const FOREIGN_GITHUB_WORD = "gitHubRepo";

const isPlainObject = (value: unknown): value is Record<string, unknown> =>
  value !== null && typeof value === "object" && Object.getPrototypeOf(value) === Object.prototype;

function foldKindWords(value: unknown): unknown {
  if (Array.isArray(value)) {
    for (const entry of value) foldKindWords(entry);
  } else if (isPlainObject(value)) {
    for (const [key, member] of Object.entries(value)) {
      if (key === "knowledgeItemType" && member === FOREIGN_GITHUB_WORD) value[key] = "githubRepo";
      else foldKindWords(member);
    }
  }
  return value;
}

export const NO_BRIDGE_ERROR = "The back end is not reachable: this page runs outside Quillmark";

/**
 * Calls a back-end command or a `plugin:NAME|COMMAND` built-in. Resolves with the command's
 * JSON value; rejects with the plain error text. Without the bridge (a plain browser) every
 * call rejects instead of throwing.
 */
export function invoke<T = unknown>(
  cmd: string,
  args: InvokeArgs = {},
  options?: InvokeOptions,
): Promise<T> {
  const bridge = typeof window === "undefined" ? undefined : window.__QUILLMARK_INTERNALS__;
  if (!bridge || typeof bridge.invoke !== "function") {
    return Promise.reject(NO_BRIDGE_ERROR);
  }
  try {
    const reply = Promise.resolve(bridge.invoke(cmd, args, options));
    // Built-ins answer with files and other data that never hold an item.
    return (cmd.startsWith("plugin:") ? reply : reply.then(foldKindWords)) as Promise<T>;
  } catch (error) {
    return Promise.reject(error);
  }
}
