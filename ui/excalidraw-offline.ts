import { readdir, readFile } from "node:fs/promises";
import path from "node:path";
import type { Plugin } from "vite";

// The drawing editor fetches its fonts from EXCALIDRAW_ASSET_PATH and then from a CDN that
// the content security policy refuses (each refused address is reported) and an offline
// machine cannot reach. This copies its font folder unchanged to fonts/ of the build, and
// makes the editor's fallback address the page's own origin, like the asset path that
// src/components/design/excalidraw-assets.ts sets.

const packageDir = path.resolve(import.meta.dirname, "node_modules/@excalidraw/excalidraw");
const fontsDir = path.join(packageDir, "dist/prod/fonts");
const cdnFallback = /"ASSETS_FALLBACK_URL",`https:\/\/esm\.sh\/.*?\/dist\/prod\/`/;
const originFallback = `"ASSETS_FALLBACK_URL",new URL("/",window.location.href).href`;

export function excalidrawOffline(): Plugin {
  let fallbackReplaced = false;
  return {
    name: "quillmark-excalidraw-offline",
    apply: "build",
    transform(code, id) {
      if (!id.startsWith(packageDir) || !cdnFallback.test(code)) return null;
      fallbackReplaced = true;
      return { code: code.replace(cdnFallback, originFallback), map: null };
    },
    async generateBundle() {
      if (!fallbackReplaced) {
        this.error("the drawing editor's CDN fallback was not found; check its package version");
      }
      const entries = await readdir(fontsDir, { recursive: true, withFileTypes: true });
      for (const entry of entries) {
        if (!entry.isFile()) continue;
        const file = path.join(entry.parentPath, entry.name);
        this.emitFile({
          type: "asset",
          fileName: path.posix.join("fonts", ...path.relative(fontsDir, file).split(path.sep)),
          source: await readFile(file),
        });
      }
    },
  };
}
