import { ApiReferenceReact } from "@scalar/api-reference-react";
import "@scalar/api-reference-react/style.css";
import "@fontsource/inter/400.css";
import "@fontsource/inter/500.css";
import "@fontsource/inter/600.css";
import "@fontsource/inter/700.css";
import "@fontsource/jetbrains-mono/400.css";
import type { OpenApiReferenceConfiguration } from "./openapi-config";

// The renderer's own fonts (Inter and JetBrains Mono), bundled and served with the interface.
// Loaded with the renderer, as a chunk of its own, the first time a specification shows.
export default function OpenApiReference({ configuration }: { configuration: OpenApiReferenceConfiguration }) {
  return <ApiReferenceReact configuration={configuration} />;
}
