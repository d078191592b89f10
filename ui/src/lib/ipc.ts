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

export const NO_BRIDGE_ERROR = "The back end is not reachable: this page runs outside Quillmark";

/**
 * Calls a back-end command or a `plugin:NAME|COMMAND` built-in. Resolves with the command's
 * JSON value; rejects with the plain error text. Without the bridge (a plain browser) every
 * call rejects instead of throwing.
 */
export function invoke<T = unknown>(cmd: string, args: InvokeArgs = {}, options?: InvokeOptions): Promise<T> {
  const bridge = typeof window === "undefined" ? undefined : window.__QUILLMARK_INTERNALS__;
  if (!bridge || typeof bridge.invoke !== "function") {
    return Promise.reject(NO_BRIDGE_ERROR);
  }
  try {
    return Promise.resolve(bridge.invoke(cmd, args, options)) as Promise<T>;
  } catch (error) {
    return Promise.reject(error);
  }
}
