/// <reference types="vitest/config" />
import { defineConfig, loadEnv } from "vite";
import react from "@vitejs/plugin-react";
import tailwindcss from "@tailwindcss/postcss";
import path from "node:path";
import { resolveBuildValues } from "./build-values";
import { buildValuesFile } from "./build-values-file";
import { excalidrawOffline } from "./excalidraw-offline";
import { openApiReferenceOffline } from "./openapi-reference-offline";
import { parseEnv } from "./src/config/env-schema";

export default defineConfig(({ mode }) => {
  const values = resolveBuildValues({ ...loadEnv(mode, __dirname, "VITE_"), ...process.env });
  parseEnv(values);
  return {
    plugins: [react(), excalidrawOffline(), buildValuesFile(values), openApiReferenceOffline()],
    // Tailwind's own Vite plugin at 4.1.8 does not accept Vite 7, so it runs through PostCSS.
    css: { postcss: { plugins: [tailwindcss()] } },
    resolve: { alias: { "@": path.resolve(__dirname, "src") } },
    define: { __QUILLMARK_BUILD_VALUES__: JSON.stringify(values) },
    build: { outDir: "../dist", emptyOutDir: true },
    test: {
      environment: "jsdom",
      setupFiles: ["./src/test/setup.ts"],
      css: false,
      restoreMocks: true,
      // Whole-app tests wait on several screens in turn; a loaded machine slows each one.
      testTimeout: 30_000,
    },
  };
});
