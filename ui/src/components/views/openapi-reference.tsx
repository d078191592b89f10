import { useLayoutEffect } from "react";
import { ApiReferenceReact } from "@scalar/api-reference-react";
import referenceCss from "@scalar/api-reference-react/style.css?inline";
import inter400 from "@fontsource/inter/400.css?inline";
import inter500 from "@fontsource/inter/500.css?inline";
import inter600 from "@fontsource/inter/600.css?inline";
import inter700 from "@fontsource/inter/700.css?inline";
import mono400 from "@fontsource/jetbrains-mono/400.css?inline";
import type { OpenApiReferenceConfiguration } from "./openapi-config";
import { REFERENCE_STYLE_ID, useReferenceShown } from "./openapi-page-additions";

/** The file this code runs from, to tell its listeners from the page's. */
export const scriptUrl = import.meta.url;

// The renderer's style sheet and its own fonts (Inter and JetBrains Mono, bundled and served
// with the interface), loaded with the renderer the first time a specification shows. They
// go into the style element that the reference takes out of the page when it goes and puts
// back when it mounts again, so no other view pays for its 2,600 rules.
if (!document.getElementById(REFERENCE_STYLE_ID)) {
  const style = document.createElement("style");
  style.id = REFERENCE_STYLE_ID;
  style.textContent = [inter400, inter500, inter600, inter700, mono400, referenceCss].join("\n");
  document.head.append(style);
}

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

export default function OpenApiReference({
  configuration,
}: {
  configuration: OpenApiReferenceConfiguration;
}) {
  useReferenceShown();
  useCtrlKForThePaletteOnly();
  return <ApiReferenceReact configuration={configuration} />;
}
