import type { AppState, BinaryFiles } from "@excalidraw/excalidraw/types";
import type { ExcalidrawElement } from "@excalidraw/excalidraw/element/types";

// Every export and every saved scene is drawn dark on its background.
export const exportSettings = {
  exportWithDarkMode: true,
  exportBackground: true,
  theme: "dark",
} as const;

/** A drawing as a scene document holds it: JSON, checked by the editor when it loads it. */
export interface DrawingScene {
  elements?: readonly Record<string, unknown>[];
  appState?: Record<string, unknown>;
  files?: Record<string, unknown>;
  [member: string]: unknown;
}

/** The scene document's JSON text, written compactly. */
export function sceneDocumentText(
  elements: readonly ExcalidrawElement[],
  appState: Partial<AppState>,
  files: BinaryFiles | undefined,
): string {
  return JSON.stringify({
    type: "excalidraw",
    version: 2,
    source: "Quillmark",
    elements,
    appState: { ...appState, ...exportSettings },
    files: files ?? {},
  });
}

/**
 * A stored drawing ready for the canvas: the editor keeps collaborators in a Map, which a
 * saved document holds as an object, and the canvas needs a list there.
 */
export function withCollaboratorList<T extends DrawingScene>(scene: T): T {
  const appState = scene.appState;
  if (appState && !Array.isArray(appState.collaborators)) {
    return { ...scene, appState: { ...appState, collaborators: [] } };
  }
  return scene;
}
