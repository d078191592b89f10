import { act, screen } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { beforeEach, describe, expect, it, vi } from "vitest";
import { callsOf, probe, renderSignedIn, type Answer } from "@/test/app-harness";
import { itemWithFile } from "@/test/items";
import { parse as parseYaml } from "yaml";
import { parseSpecification } from "./openapi-view";

vi.mock("@/lib/ipc", () => ({ invoke: vi.fn() }));

// The renderer needs a real browser; this stand-in records the configuration it was given.
const reference = vi.hoisted(() => ({ configurations: [] as Record<string, unknown>[] }));
// The keys with Ctrl that the stand-in heard on the window, where the reference's search listens.
const referenceSearchKeys = vi.hoisted(() => ({ heard: [] as string[] }));
vi.mock("@scalar/api-reference-react", async () => {
  const { useEffect } = await import("react");
  return {
    ApiReferenceReact: ({ configuration }: { configuration: Record<string, unknown> }) => {
      reference.configurations.push(configuration);
      // Its search listens for Ctrl with a letter on the window once mounted.
      useEffect(() => {
        const hear = (event: KeyboardEvent) => {
          if (event.ctrlKey && event.key.length === 1) referenceSearchKeys.heard.push(event.key);
        };
        window.addEventListener("keydown", hear);
        return () => window.removeEventListener("keydown", hear);
      }, []);
      return <div data-testid="api-reference">{String(configuration.title)}</div>;
    },
  };
});

beforeEach(() => {
  reference.configurations = [];
  referenceSearchKeys.heard = [];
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

// The message of the failure that `read` throws.
const messageOf = (read: () => unknown) => {
  try {
    read();
  } catch (error) {
    return (error as Error).message;
  }
  throw new Error("expected a failure");
};

const bytes = (text: string) => new TextEncoder().encode(text).buffer;

async function openSpec(
  fields: Parameters<typeof itemWithFile>[0],
  file: Parameters<typeof itemWithFile>[1] = null,
  extra: Record<string, Answer> = {},
) {
  renderSignedIn({
    get_knowledge_item_with_file: itemWithFile(
      { knowledgeItemType: "openapi", title: "Pets API", ...fields },
      file,
    ),
    ...extra,
  });
  await screen.findByText("Knowledge Hub");
  act(() => void probe.navigate("/items/openapi/item-1"));
}

describe("OpenApiView", () => {
  const shownConfiguration = async () => {
    await screen.findByTestId("api-reference");
    return reference.configurations.at(-1)!;
  };

  it("gives the reference the parsed specification under the header's badges", async () => {
    await openSpec({ content: petstore, version: "3.0.3" });
    expect((await shownConfiguration()).content).toEqual(parseSpecification(petstore, "yaml").specification);
    expect(screen.getByText("OpenAPI")).toBeInTheDocument();
    expect(screen.getByText("3.0.3")).toBeInTheDocument();
  });

  it("the reference reaches nothing outside: its fetch refuses, and what would call home is off", async () => {
    await openSpec({ content: petstore });
    const configuration = await shownConfiguration();
    await expect(
      (configuration.customFetch as typeof fetch)("https://example.com/spec.yaml"),
    ).rejects.toThrow(TypeError);
    await expect((configuration.customFetch as typeof fetch)("http://localhost:9080/x.json")).rejects.toThrow(
      TypeError,
    );
    expect(configuration).toMatchObject({
      telemetry: false,
      agent: { disabled: true },
      showDeveloperTools: "never",
      documentDownloadType: "none",
      withDefaultFonts: false,
      persistAuth: false,
    });
  });

  it("the reference is dark like the interface, with no toggle, and reads only", async () => {
    await openSpec({ content: petstore });
    expect(await shownConfiguration()).toMatchObject({
      darkMode: true,
      hideDarkModeToggle: true,
      isEditable: false,
      isLoading: false,
      hideClientButton: true,
      hideTestRequestButton: true,
      hideDownloadButton: true,
      hideSearch: false,
    });
  });

  it("Ctrl+K opens the command palette only; the reference's search does not hear it", async () => {
    await openSpec({ content: petstore });
    await screen.findByTestId("api-reference");
    await userEvent.keyboard("{Control>}k{/Control}");
    expect(screen.getByRole("dialog", { name: "Command Palette" })).toBeInTheDocument();
    await userEvent.keyboard("{Escape}");
    // Other keys still reach it.
    await userEvent.keyboard("{Control>}j{/Control}");
    expect(referenceSearchKeys.heard).toEqual(["j"]);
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
    await openSpec(
      { content: null },
      { filePath: "/data/files/documents/pets.yaml" },
      {
        "plugin:fs|read_text_file": () => new Promise((resolve) => (finish = resolve)),
      },
    );
    expect(await screen.findByText("Loading OpenAPI Specification")).toBeInTheDocument();
    expect(screen.getByText("Reading specification from file...")).toBeInTheDocument();
    act(() => finish(bytes(petstore)));
    expect(await screen.findByTestId("api-reference")).toHaveTextContent("Pets API");
    expect(callsOf("plugin:fs|read_text_file")).toEqual([{ path: "/data/files/documents/pets.yaml" }]);
  });

  it("with content and a file, the content shows, and the file is still read", async () => {
    await openSpec(
      { content: petstore, title: "" },
      { filePath: "/data/other.yaml" },
      {
        "plugin:fs|read_text_file": bytes("openapi: 3.0.3\ninfo:\n  title: From file\n"),
      },
    );
    expect(await screen.findByTestId("api-reference")).toHaveTextContent("Petstore");
    expect(callsOf("plugin:fs|read_text_file")).toHaveLength(1);
  });

  it("a file that cannot be read shows the error card with the data source and path", async () => {
    await openSpec({ content: null }, { filePath: "/data/gone.yaml" }, {});
    expect(await screen.findByText("Error Loading Specification")).toBeInTheDocument();
    expect(
      screen.getByText("Failed to read file: Command plugin:fs|read_text_file not found"),
    ).toBeInTheDocument();
    expect(screen.getByText("Data source: File")).toBeInTheDocument();
    expect(screen.getByText("/data/gone.yaml")).toBeInTheDocument();
  });

  it("a specification that does not parse shows the parser's message", async () => {
    await openSpec({ content: "openapi: [3.0", format: "yaml" });
    expect(await screen.findByText("Error Loading Specification")).toBeInTheDocument();
    const message = messageOf(() => parseYaml("openapi: [3.0"));
    expect(screen.getByText((_, element) => element?.textContent === message)).toBeInTheDocument();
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

  it.each([
    ["format json: the JSON reader's, for YAML text", petstore, "json", () => JSON.parse(petstore)],
    ["format yaml: the YAML reader's", "openapi: [3.0", "yaml", () => parseYaml("openapi: [3.0")],
    ["no format: the YAML reader's", "openapi: [3.0", null, () => parseYaml("openapi: [3.0")],
    [
      "format yaml, broken JSON: the YAML reader's",
      '{"openapi": "3.0.3",',
      "yaml",
      () => parseYaml('{"openapi": "3.0.3",'),
    ],
  ])("a failure gives %s message", (_, text, format, read) => {
    expect(parseSpecification(text, format)).toEqual({ specification: null, error: messageOf(read) });
  });

  it("the same document from JSON text whatever the format", () => {
    const json = JSON.stringify({
      openapi: "3.1.0",
      info: { title: "J", version: "1" },
      paths: { "/a": {} },
    });
    expect(parseSpecification(json, "yaml").specification).toEqual(parseYaml(json));
    expect(parseSpecification(json, null).specification).toEqual(JSON.parse(json));
  });

  it("no text: neither specification nor error", () => {
    expect(parseSpecification("", "yaml")).toEqual({ specification: null, error: null });
  });
});
