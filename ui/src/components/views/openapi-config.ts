import type { ApiReferenceConfiguration } from "@scalar/api-reference-react";

export const openApiCustomCss =
  ".scalar-app { background: transparent !important; } .scalar-card { border-radius: 0.5rem; }";

// `isLoading` is passed as every release before took it; this one no longer has the option
// and drops it unread (the reference shows its own state while it reads the document).
// `hideDownloadButton` it still reads, as the older name of `documentDownloadType: "none"`.
export type OpenApiReferenceConfiguration = Partial<ApiReferenceConfiguration> & {
  content: Record<string, unknown>;
  title: string;
  agent: { disabled: boolean };
  isLoading: boolean;
};

// The reference stays on this machine. Newer options of the renderer that would reach its
// vendor's services (telemetry, the AI agent, the developer toolbar with its upload and
// share) are off, it fetches no document, and its fonts come bundled, not from its font host.
const refuseFetch: typeof fetch = () =>
  Promise.reject(new TypeError("The API reference does not fetch documents"));

/** The renderer's configuration for one specification. */
export function openApiReferenceConfiguration(
  specification: Record<string, unknown>,
  title: string,
): OpenApiReferenceConfiguration {
  return {
    theme: "default",
    layout: "modern",
    showSidebar: true,
    hideClientButton: true,
    hideDownloadButton: true,
    hideTestRequestButton: true,
    hideSearch: false,
    hideDarkModeToggle: true,
    // The interface runs dark; without this the reference follows the system's light default.
    darkMode: true,
    withDefaultFonts: false,
    persistAuth: false,
    isEditable: false,
    isLoading: false,
    hideModels: false,
    // Frozen at its root, the document stays out of the reference's reactivity: otherwise
    // its Vue wraps and tracks every object of it, which on a large one costs more than
    // showing it. The reference copies the document before it works on it.
    content: Object.freeze(specification),
    title,
    customCss: openApiCustomCss,
    telemetry: false,
    showDeveloperTools: "never",
    agent: { disabled: true },
    documentDownloadType: "none",
    customFetch: refuseFetch,
  };
}

/** The reference's title: the item's, else the specification's own, else a fixed text. */
export function openApiTitle(itemTitle: string | null | undefined, specification: unknown): string {
  if (itemTitle) return itemTitle;
  const info = (specification as { info?: { title?: unknown } } | null)?.info;
  return typeof info?.title === "string" && info.title ? info.title : "OpenAPI Specification";
}
