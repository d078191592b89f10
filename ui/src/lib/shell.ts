import { invoke } from "./ipc";

// The shell's built-in commands that the views use. Each rejects with the shell's error text.

/** The stored file at `path`, decoded as UTF-8 text. */
export async function readTextFile(path: string): Promise<string> {
  // A byte buffer, or a list of byte values; Uint8Array takes either.
  const bytes = await invoke<ArrayBuffer | number[]>("plugin:fs|read_text_file", { path });
  return new TextDecoder().decode(new Uint8Array(bytes));
}

/** Puts `text` on the system clipboard. */
export async function writeClipboardText(text: string): Promise<void> {
  await invoke("plugin:clipboard-manager|write_text", { text });
}

/** Opens `url` in the system's default handler. */
export async function openExternal(url: string): Promise<void> {
  await invoke("plugin:shell|open", { path: url });
}
