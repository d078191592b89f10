// File names and formats of design files: what the file dialogs offer and accept.

export const DesignFileFormat = [
  "excalidraw",
  "svg",
  "png",
  "jpg",
  "pdf",
  "puml",
  "plantuml",
  "fig",
  "other",
] as const;

export type DesignFileFormat = (typeof DesignFileFormat)[number];

export const supportedFormatsText = DesignFileFormat.join(", ");

/** The last segment of a path, split at "/" or "\". */
export function fileNameOf(path: string): string {
  const segments = path.split(/[/\\]/);
  return segments[segments.length - 1];
}

/** The text after the name's last "." in lower case; the whole name when it has none. */
export function formatOf(name: string): string {
  return name.slice(name.lastIndexOf(".") + 1).toLowerCase();
}

export function isSupportedDesignFile(name: string): boolean {
  return (DesignFileFormat as readonly string[]).includes(formatOf(name));
}

/** The name without its last extension: what an empty title becomes after an upload. */
export function titleFromFileName(name: string): string {
  const dot = name.lastIndexOf(".");
  return dot > 0 ? name.slice(0, dot) : name;
}

/** The name proposed by the save dialog for a drawing with this title. */
export function drawingFileName(title: string, now: number = Date.now()): string {
  const stem = title ? title.replace(/[^A-Za-z0-9]/g, "_") : `design_${now}`;
  return `${stem}.excalidraw`;
}

/** "design-" and the time in ISO 8601 form with ":" and "." made "-", then the extension. */
export function exportFileName(extension: string, now: Date = new Date()): string {
  return `design-${now.toISOString().replace(/[:.]/g, "-")}.${extension}`;
}
