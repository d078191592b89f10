import { act, screen, waitFor, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { beforeEach, describe, expect, it, vi } from "vitest";
import { canvas } from "@/test/excalidraw-mock";
import { callsOf, probe, renderSignedIn, type Answer } from "@/test/app-harness";
import { itemWithFile } from "@/test/items";

vi.mock("@/lib/ipc", () => ({ invoke: vi.fn() }));
vi.mock("@excalidraw/excalidraw", () => import("@/test/excalidraw-mock"));

beforeEach(() => {
  canvas.reset();
  vi.spyOn(console, "log").mockImplementation(() => {});
  vi.spyOn(console, "error").mockImplementation(() => {});
});

const bytes = (text: string) => new TextEncoder().encode(text).buffer;

async function open(reply: ReturnType<typeof itemWithFile>, extra: Record<string, Answer> = {}) {
  renderSignedIn({ get_knowledge_item_with_file: reply, ...extra });
  await screen.findByText("Knowledge Hub");
  act(() => void probe.navigate(`/items/x/${reply.knowledgeItem.id}`));
}

const design = (file: Parameters<typeof itemWithFile>[1], fields = {}) =>
  itemWithFile({ knowledgeItemType: "design", title: "Topology", content: null, ...fields }, file);

describe("DesignView", () => {
  it.each([
    ["without a stored file", null, {}],
    ["whose file holds {}", { filePath: "/d/empty.excalidraw" }, { "plugin:fs|read_text_file": bytes("{}") }],
  ])("a design %s shows that it is empty", async (_, file, extra) => {
    await open(design(file), extra);
    expect(await screen.findByText("No design content available")).toBeInTheDocument();
    expect(screen.getByText("This design appears to be empty")).toBeInTheDocument();
    expect(screen.getByText("excalidraw")).toBeInTheDocument();
  });

  it("a stored scene opens read-only in the canvas, with collaborators as a list", async () => {
    const scene = {
      type: "excalidraw",
      elements: [{ id: "r1", type: "rectangle" }],
      appState: { viewBackgroundColor: "#121212", collaborators: {} },
      files: {},
    };
    await open(design({ filePath: "/d/topology.excalidraw" }, { format: "png" }), {
      "plugin:fs|read_text_file": bytes(JSON.stringify(scene)),
    });
    expect(await screen.findByTestId("excalidraw-canvas")).toBeInTheDocument();
    expect(screen.getByText("png")).toBeInTheDocument();
    const { initialData, UIOptions, renderTopRightUI } = canvas.props as {
      initialData: Record<string, unknown>;
      UIOptions: {
        canvasActions: Record<string, unknown>;
        tools: Record<string, unknown>;
        dockedSidebarBreakpoint: number;
      };
      renderTopRightUI: () => unknown;
    };
    // The stored scene, shown read-only in the dark theme and scrolled into view.
    expect(initialData.elements).toEqual(scene.elements);
    expect(initialData.appState).toMatchObject({
      viewBackgroundColor: "#121212",
      collaborators: [],
      viewModeEnabled: true,
      theme: "dark",
    });
    expect(initialData.scrollToContent).toBe(true);
    // Nothing on the canvas loads, exports, saves, clears or recolours, no image can be
    // placed, no sidebar docks, and the top-right corner and the footer stay empty.
    expect(Object.entries(UIOptions.canvasActions).filter(([, on]) => on !== false)).toEqual([]);
    expect(Object.keys(UIOptions.canvasActions)).toEqual(
      expect.arrayContaining(["loadScene", "export", "saveToActiveFile", "clearCanvas"]),
    );
    expect(UIOptions.tools.image).toBe(false);
    expect(UIOptions.dockedSidebarBreakpoint).toBe(0);
    expect(renderTopRightUI()).toBeNull();
    expect(within(screen.getByTestId("excalidraw-canvas")).getByRole("contentinfo")).toBeEmptyDOMElement();
  });

  it("an unreadable file shows only the error card, with where the data came from", async () => {
    await open(design({ filePath: "/d/broken.excalidraw" }), { "plugin:fs|read_text_file": bytes("{oops") });
    expect(await screen.findByText("Error Loading Design")).toBeInTheDocument();
    expect(screen.getByText("Data source: File")).toBeInTheDocument();
    expect(screen.getByText("/d/broken.excalidraw")).toBeInTheDocument();
    expect(screen.queryByRole("heading", { name: "Topology" })).not.toBeInTheDocument();
  });
});

describe("LinkView", () => {
  const link = itemWithFile({
    knowledgeItemType: "link",
    title: "",
    url: "https://example.com/a/very/long/path",
    content: null,
  });

  it("opens the address through the shell and copies it", async () => {
    await open(link, { "plugin:shell|open": null, "plugin:clipboard-manager|write_text": null });
    expect(await screen.findByText("External Link")).toBeInTheDocument();
    await userEvent.click(screen.getByRole("button", { name: "Open Link" }));
    expect(callsOf("plugin:shell|open")).toEqual([{ path: "https://example.com/a/very/long/path" }]);
    await userEvent.click(screen.getByRole("button", { name: "Copy URL" }));
    expect(callsOf("plugin:clipboard-manager|write_text")).toEqual([
      { text: "https://example.com/a/very/long/path" },
    ]);
    expect(await screen.findAllByText("Copied!")).not.toHaveLength(0);
  });

  it("a refused open is only logged", async () => {
    await open(link, { "plugin:shell|open": () => Promise.reject("not allowed") });
    await userEvent.click(await screen.findByRole("button", { name: "Open Link" }));
    await waitFor(() =>
      expect(console.error).toHaveBeenCalledWith("Failed to open external link:", "not allowed"),
    );
  });
});

describe("DocumentationView and NoteView", () => {
  it.each([
    ["documentation", "html", "<b>bold</b>", "html"],
    ["documentation", null, "<b>bold</b>", null],
    ["note", "plaintext", "<b>bold</b>", "plaintext"],
  ])("%s in format %s shows the text, never rendered HTML", async (kind, format, content, badge) => {
    await open(itemWithFile({ knowledgeItemType: kind, format, content }));
    await screen.findByRole("heading", { name: "Release checklist" });
    expect(document.querySelector("b")).toBeNull();
    expect(document.body.textContent).toContain("<b>bold</b>");
    if (badge) expect(screen.getByText(badge)).toBeInTheDocument();
  });

  it("a markdown note renders through the markdown view", async () => {
    await open(
      itemWithFile({
        knowledgeItemType: "note",
        format: "markdown",
        content: "## Steps\n- [x] tag the release",
      }),
    );
    expect(await screen.findByRole("heading", { name: "Steps", level: 2 })).toBeInTheDocument();
    expect(screen.getByRole("checkbox")).toBeChecked();
    expect(screen.getByText("markdown")).toBeInTheDocument();
  });
});
