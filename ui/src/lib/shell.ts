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

export interface DialogFilter {
  name: string;
  extensions: string[];
}

/** The path the user picked, or null when the dialog was cancelled. */
export function openFileDialog(options: {
  title: string;
  multiple: false;
  filters: DialogFilter[];
}): Promise<string | null> {
  return invoke<string | null>("plugin:dialog|open", { options });
}

/** The path the user chose to save to, or null when the dialog was cancelled. */
export function saveFileDialog(options: {
  title: string;
  defaultPath: string;
  filters: DialogFilter[];
}): Promise<string | null> {
  return invoke<string | null>("plugin:dialog|save", { options });
}

/** Creates or replaces the file at `path` with `text` in UTF-8. */
export async function writeTextFile(path: string, text: string): Promise<void> {
  await invoke("plugin:fs|write_text_file", new TextEncoder().encode(text), {
    headers: { path: encodeURIComponent(path), options: "{}" },
  });
}
