import { lazy, Suspense, useMemo } from "react";
import { FileText } from "lucide-react";
import { parse as parseYaml } from "yaml";
import { Spinner } from "@/components/spinner";
import { useTextFile } from "@/hooks/use-file";
import type { KnowledgeItemWithFile } from "@/models/knowledge-item";
import { openApiReferenceConfiguration, openApiTitle } from "./openapi-config";
import { FileErrorCard } from "./item-load-states";
import { loadTrackingPage } from "./openapi-page-additions";
import { ItemView, KindBadge } from "./item-view";

const OpenApiReference = lazy(() =>
  loadTrackingPage(
    () => import("./openapi-reference"),
    (module) => module.scriptUrl,
  ),
);

type Parsed =
  { specification: Record<string, unknown> | null; error: null } | { specification: null; error: string };

const PARSE_FAILED = "Failed to parse OpenAPI specification";

// A back-end or shell failure arrives as plain text; a library's as an Error.
const messageOf = (error: unknown, fallback: string) =>
  typeof error === "string" && error ? error : (error instanceof Error && error.message) || fallback;

/**
 * Parses the specification text: JSON for the format "json"; any other format is taken as
 * YAML, which also reads JSON, and a failure gives the YAML reader's message. JSON text is
 * tried as JSON first: the result is the same, and YAML takes seconds on a large document.
 */
export function parseSpecification(text: string, format: string | null | undefined): Parsed {
  if (!text) return { specification: null, error: null };
  try {
    return { specification: JSON.parse(text), error: null };
  } catch (error) {
    if (format === "json") return { specification: null, error: messageOf(error, PARSE_FAILED) };
  }
  try {
    return { specification: parseYaml(text), error: null };
  } catch (error) {
    return { specification: null, error: messageOf(error, PARSE_FAILED) };
  }
}

export function OpenApiView({ item }: { item: KnowledgeItemWithFile }) {
  const { content, format, version, title } = item.knowledgeItem;
  const filePath = item.file?.filePath ?? "";
  const file = useTextFile(filePath, { enabled: !!filePath });
  const text = content || file.data || "";
  const parsed = useMemo(() => parseSpecification(text, format), [text, format]);
  const specification = parsed.specification;
  // One configuration per specification and title, so the reference updates only then.
  const configuration = useMemo(
    () =>
      specification && typeof specification === "object"
        ? openApiReferenceConfiguration(specification, openApiTitle(title, specification))
        : null,
    [specification, title],
  );

  let body;
  if (file.isLoading) {
    body = (
      <div className="flex flex-col items-center gap-2 py-16 text-center">
        <Spinner loading delay={0} size="lg" />
        <h2 className="font-semibold">Loading OpenAPI Specification</h2>
        <p className="text-muted-foreground text-sm">Reading specification from file...</p>
      </div>
    );
  } else if (file.isError) {
    body = (
      <FileErrorCard
        title="Error Loading Specification"
        message={`Failed to read file: ${messageOf(file.error, "unknown error")}`}
        filePath={filePath}
      />
    );
  } else if (parsed.error !== null) {
    body = <FileErrorCard title="Error Loading Specification" message={parsed.error} filePath={filePath} />;
  } else if (!configuration) {
    body = (
      <div className="flex flex-col items-center gap-2 py-16 text-center">
        <FileText className="size-12 text-gray-500" />
        <h2 className="font-semibold">No OpenAPI Specification</h2>
        <p className="text-muted-foreground text-sm">No content or file available to display.</p>
      </div>
    );
  } else {
    body = (
      <Suspense fallback={<Spinner loading delay={0} size="lg" className="py-16" />}>
        <OpenApiReference configuration={configuration} />
      </Suspense>
    );
  }

  return (
    <div className="flex flex-col">
      <ItemView item={item}>
        <KindBadge tone="emerald">OpenAPI</KindBadge>
        {version && <KindBadge>{version}</KindBadge>}
      </ItemView>
      <div data-testid="openapi-body" className="overflow-auto md:max-h-[400px] lg:max-h-[1000px]">
        {body}
      </div>
    </div>
  );
}
