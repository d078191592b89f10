// The drawing editor loads its fonts from EXCALIDRAW_ASSET_PATH, else from a CDN that the
// content security policy refuses and an offline machine cannot reach. The build copies
// them to /fonts/ of the embedded files (ui/excalidraw-offline.ts), so the path is the
// page's own origin. The main module imports this before anything that loads the editor.

declare global {
  interface Window {
    EXCALIDRAW_ASSET_PATH?: string | string[];
  }
}

window.EXCALIDRAW_ASSET_PATH = new URL("/", window.location.href).href;

export {};
