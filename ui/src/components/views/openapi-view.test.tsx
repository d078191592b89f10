import { act, screen } from "@testing-library/react";
import { beforeEach, describe, expect, it, vi } from "vitest";
import { callsOf, probe, renderSignedIn, type Answer } from "@/test/app-harness";
import { itemWithFile } from "@/test/items";
import { parseSpecification } from "./openapi-view";

vi.mock("@/lib/ipc", () => ({ invoke: vi.fn() }));

// The renderer needs a real browser; this stand-in records the configuration it was given.
const reference = vi.hoisted(() => ({ configurations: [] as Record<string, unknown>[] }));
vi.mock("@scalar/api-reference-react", () => ({
  ApiReferenceReact: ({ configuration }: { configuration: Record<string, unknown> }) => {
    reference.configurations.push(configuration);
    return <div data-testid="api-reference">{String(configuration.title)}</div>;
  },
}));

beforeEach(() => {
  reference.configurations = [];
  vi.spyOn(console, "log").mockImplementation(() => {});
  vi.spyOn(console, "error").mockImplementation(() => {});
  vi.spyOn(console, "warn").mockImplementation(() => {});
});

const petstore = `openapi: 3.0.3
info:
  title: Petstore
  version: 1.0.0
paths:
  /pets:
    get:
      summary: List pets
`;

const bytes = (text: string) => new TextEncoder().encode(text).buffer;

async function openSpec(fields: Parameters<typeof itemWithFile>[0], file: Parameters<typeof itemWithFile>[1] = null, extra: Record<string, Answer> = {}) {
  renderSignedIn({
    get_knowledge_item_with_file: itemWithFile({ knowledgeItemType: "openapi", title: "Pets API", ...fields }, file),
    ...extra,
  });
  await screen.findByText("Knowledge Hub");
  act(() => void probe.navigate("/items/openapi/item-1"));
}

describe("OpenApiView", () => {
  it("gives the renderer the option table, with every option that reaches the network off", async () => {
    await openSpec({ content: petstore, version: "3.0.3" });
    expect(await screen.findByTestId("api-reference")).toHaveTextContent("Pets API");
    const configuration = reference.configurations.at(-1)!;
    const { fetch: refuse, ...options } = configuration;
    expect(options).toEqual({
      theme: "default",
      layout: "modern",
      showSidebar: true,
      hideClientButton: true,
      hideDownloadButton: true,
      hideTestRequestButton: true,
      hideSearch: false,
      hideDarkModeToggle: true,
      darkMode: true,
      withDefaultFonts: false,
      persistAuth: false,
      isEditable: false,
      isLoading: false,
      hideModels: false,
      content: {
        openapi: "3.0.3",
        info: { title: "Petstore", version: "1.0.0" },
        paths: { "/pets": { get: { summary: "List pets" } } },
      },
      title: "Pets API",
      customCss:
        ".scalar-app { background: transparent !important; } .scalar-card { border-radius: 0.5rem; }",
      telemetry: false,
      showDeveloperTools: "never",
      agent: { disabled: true },
      documentDownloadType: "none",
    });
    await expect((refuse as typeof fetch)("https://example.com/spec.yaml")).rejects.toThrow(TypeError);
    expect(screen.getByText("OpenAPI")).toBeInTheDocument();
    expect(screen.getByText("3.0.3")).toBeInTheDocument();
  });

  it.each([
    ["the item's title", "Pets API", petstore, "Pets API"],
    ["the specification's title when the item has none", "", petstore, "Petstore"],
    ["a fixed text with neither", "", "openapi: 3.0.3\npaths: {}\n", "OpenAPI Specification"],
  ])("the reference is titled with %s", async (_, title, content, expected) => {
    await openSpec({ title, content });
    expect(await screen.findByTestId("api-reference")).toHaveTextContent(expected);
  });

  it("reads the stored file when the item has no content, and shows its loading state first", async () => {
    let finish: (value: ArrayBuffer) => void = () => {};
    await openSpec({ content: null }, { filePath: "/data/files/documents/pets.yaml" }, {
      "plugin:fs|read_text_file": () => new Promise((resolve) => (finish = resolve)),
    });
    expect(await screen.findByText("Loading OpenAPI Specification")).toBeInTheDocument();
    expect(screen.getByText("Reading specification from file...")).toBeInTheDocument();
    act(() => finish(bytes(petstore)));
    expect(await screen.findByTestId("api-reference")).toHaveTextContent("Pets API");
    expect(callsOf("plugin:fs|read_text_file")).toEqual([{ path: "/data/files/documents/pets.yaml" }]);
  });

  it("with content and a file, the content shows, and the file is still read", async () => {
    await openSpec({ content: petstore, title: "" }, { filePath: "/data/other.yaml" }, {
      "plugin:fs|read_text_file": bytes("openapi: 3.0.3\ninfo:\n  title: From file\n"),
    });
    expect(await screen.findByTestId("api-reference")).toHaveTextContent("Petstore");
    expect(callsOf("plugin:fs|read_text_file")).toHaveLength(1);
  });

  it("a file that cannot be read shows the error card with the data source and path", async () => {
    await openSpec({ content: null }, { filePath: "/data/gone.yaml" }, {});
    expect(await screen.findByText("Error Loading Specification")).toBeInTheDocument();
    expect(screen.getByText("Failed to read file: Command plugin:fs|read_text_file not found")).toBeInTheDocument();
    expect(screen.getByText("Data source: File")).toBeInTheDocument();
    expect(screen.getByText("/data/gone.yaml")).toBeInTheDocument();
  });

  it("a specification that does not parse shows the parser's message", async () => {
    await openSpec({ content: "openapi: [3.0", format: "yaml" });
    expect(await screen.findByText("Error Loading Specification")).toBeInTheDocument();
    expect(screen.getByText("Data source: Content")).toBeInTheDocument();
    expect(reference.configurations).toEqual([]);
  });

  it("neither content nor file: No OpenAPI Specification", async () => {
    await openSpec({ content: "" });
    expect(await screen.findByText("No OpenAPI Specification")).toBeInTheDocument();
    expect(screen.getByText("No content or file available to display.")).toBeInTheDocument();
  });
});

describe("parseSpecification", () => {
  it.each([
    ["no format: YAML", petstore, null, "Petstore"],
    ["no format: JSON passes as YAML", '{"info": {"title": "J"}}', null, "J"],
    ["json", '{"info": {"title": "J"}}', "json", "J"],
  ])("%s", (_, text, format, title) => {
    const parsed = parseSpecification(text, format);
    expect(parsed.error).toBeNull();
    expect((parsed.specification as { info: { title: string } }).info.title).toBe(title);
  });

  it("format json with YAML text gives the JSON parser's message", () => {
    const parsed = parseSpecification(petstore, "json");
    let jsonMessage = "";
    try {
      JSON.parse(petstore);
    } catch (error) {
      jsonMessage = (error as Error).message;
    }
    expect(parsed).toEqual({ specification: null, error: jsonMessage });
  });

  it("no text: neither specification nor error", () => {
    expect(parseSpecification("", "yaml")).toEqual({ specification: null, error: null });
  });
});
