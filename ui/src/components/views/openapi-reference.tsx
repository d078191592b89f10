import { useLayoutEffect } from "react";
import { ApiReferenceReact } from "@scalar/api-reference-react";
import "@scalar/api-reference-react/style.css";
import "@fontsource/inter/400.css";
import "@fontsource/inter/500.css";
import "@fontsource/inter/600.css";
import "@fontsource/inter/700.css";
import "@fontsource/jetbrains-mono/400.css";
import type { OpenApiReferenceConfiguration } from "./openapi-config";

// The reference's search also takes Ctrl+K (Command+K), from a key listener on the window;
// on this page the key belongs to the command palette, which hears it on the document first.
// This listener is on the window before the reference mounts, so it runs before the
// reference's and ends the event there; the search keeps its own button.
function useCtrlKForThePaletteOnly() {
  useLayoutEffect(() => {
    const endPaletteKey = (event: KeyboardEvent) => {
      if ((event.ctrlKey || event.metaKey) && event.key === "k") event.stopImmediatePropagation();
    };
    window.addEventListener("keydown", endPaletteKey);
    return () => window.removeEventListener("keydown", endPaletteKey);
  }, []);
}

// The renderer's own fonts (Inter and JetBrains Mono), bundled and served with the interface.
// Loaded with the renderer, as a chunk of its own, the first time a specification shows.
export default function OpenApiReference({ configuration }: { configuration: OpenApiReferenceConfiguration }) {
  useCtrlKForThePaletteOnly();
  return <ApiReferenceReact configuration={configuration} />;
}
