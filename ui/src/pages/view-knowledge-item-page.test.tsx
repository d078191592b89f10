import { act, screen, waitFor, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { beforeEach, describe, expect, it, vi } from "vitest";
import {
  answerCommands,
  callsOf,
  probe,
  renderApp,
  signedInBackEnd,
  testUser,
  type Answer,
} from "@/test/app-harness";
import { itemWithFile } from "@/test/items";

vi.mock("@/lib/ipc", () => ({ invoke: vi.fn() }));
vi.mock("@excalidraw/excalidraw", () => import("@/test/excalidraw-mock"));

beforeEach(() => {
  vi.spyOn(console, "log").mockImplementation(() => {});
  vi.spyOn(console, "error").mockImplementation(() => {});
});

// The shell refuses a clipboard write without a text, as the real one does.
const writeText = (args: Record<string, unknown>) => {
  if (typeof args.text !== "string") throw "missing required argument text";
  return null;
};

async function openItem(reply: Answer, extra: Record<string, Answer> = {}, path = "/items/note/item-1") {
  answerCommands({
    ...signedInBackEnd(),
    get_knowledge_item_with_file: reply,
    "plugin:clipboard-manager|write_text": writeText,
    ...extra,
  });
  renderApp("/");
  await screen.findByText("Knowledge Hub");
  act(() => void probe.navigate(path));
}

describe("view dispatch by kind", () => {
  it.each([
    ["codeSnippet", { language: "python", content: "print('hi')" }, "python"],
    ["documentation", { format: "markdown", content: "# Install guide" }, "Install guide"],
    ["link", { url: "https://example.com/docs", content: null }, "Open Link"],
    ["note", { content: "line one\nline two" }, "plaintext"],
    ["design", {}, "No design content available"],
    ["openapi", { content: null }, "No OpenAPI Specification"],
    ["runbook", { content: JSON.stringify({ content: "Roll out", steps: [] }) }, "Start Execution"],
  ])("%s items show their view under the common header", async (kind, fields, marker) => {
    await openItem(itemWithFile({ knowledgeItemType: kind, title: `A ${kind}`, ...fields }));
    expect(await screen.findByRole("heading", { name: `A ${kind}`, level: 1 })).toBeInTheDocument();
    expect(await screen.findByText(marker)).toBeInTheDocument();
    expect(screen.getByRole("button", { name: "More options" })).toBeInTheDocument();
  });

  it("shows the skeleton from the first frame while the item loads, and the view once it arrives", async () => {
    let arrive: (reply: unknown) => void = () => {};
    await openItem(() => new Promise((resolve) => (arrive = resolve)));
    expect(await screen.findByTestId("item-loading-skeleton")).toBeInTheDocument();
    act(() => arrive(itemWithFile()));
    expect(await screen.findByRole("heading", { name: "Release checklist" })).toBeInTheDocument();
    expect(screen.queryByTestId("item-loading-skeleton")).not.toBeInTheDocument();
  });

  it("asks the back end for the route's item as the signed-in user", async () => {
    await openItem(itemWithFile());
    await screen.findByRole("heading", { name: "Release checklist" });
    expect(callsOf("get_knowledge_item_with_file")).toEqual([{ userId: testUser.sub, id: "item-1" }]);
  });

  it("the item's own kind decides, not the slug", async () => {
    await openItem(
      itemWithFile({ knowledgeItemType: "link", url: "https://example.com" }),
      {},
      "/items/runbook/item-1",
    );
    expect(await screen.findByText("Open Link")).toBeInTheDocument();
  });

  it("a GitHub repository shows nothing at all", async () => {
    await openItem(itemWithFile({ knowledgeItemType: "githubRepo", title: "quillmark" }));
    await waitFor(() => expect(callsOf("get_knowledge_item_with_file")).toHaveLength(1));
    await waitFor(() => expect(screen.queryByTestId("item-loading-skeleton")).not.toBeInTheDocument());
    expect(screen.queryByText("quillmark")).not.toBeInTheDocument();
    expect(screen.queryByText("Error Loading Knowledge Item")).not.toBeInTheDocument();
  });

  it("a kind outside the eight shows the invalid-type alert naming it", async () => {
    await openItem(itemWithFile({ knowledgeItemType: "wiki" }));
    expect(await screen.findByText("Invalid Item Type")).toBeInTheDocument();
    expect(screen.getByText("Unknown knowledge item type: wiki")).toBeInTheDocument();
  });

  it.each([
    ["no item with that id (null)", { reply: null }],
    ["a failing command", { reply: undefined }],
  ])("%s shows the load error card", async (_, { reply }) => {
    if (reply === null) await openItem(null);
    else {
      answerCommands(signedInBackEnd(), {
        get_knowledge_item_with_file: "Failed to find knowledge item by id.",
      });
      renderApp("/");
      await screen.findByText("Knowledge Hub");
      act(() => void probe.navigate("/items/note/item-1"));
    }
    expect(await screen.findByText("Error Loading Knowledge Item")).toBeInTheDocument();
  });
});

describe("the common header", () => {
  it.each([
    [120, false],
    [121, true],
  ])("a description of %i characters is cut: %s", async (length, cut) => {
    const description = "d".repeat(length - 1) + "Z";
    await openItem(itemWithFile({ description }));
    await screen.findByRole("heading", { name: "Release checklist" });
    if (!cut) {
      expect(screen.getByText(description)).toBeInTheDocument();
      expect(screen.queryByRole("button", { name: "Show more" })).not.toBeInTheDocument();
      return;
    }
    expect(screen.getByText(`${"d".repeat(120)}...`)).toBeInTheDocument();
    await userEvent.click(screen.getByRole("button", { name: "Show more" }));
    expect(screen.getByText(description)).toBeInTheDocument();
    await userEvent.click(screen.getByRole("button", { name: "Show less" }));
    expect(screen.getByText(`${"d".repeat(120)}...`)).toBeInTheDocument();
  });

  it("shows the tags in order", async () => {
    await openItem(itemWithFile({ tags: ["release", "ops"] }));
    const tags = await screen.findByRole("list", { name: "Tags" });
    expect(
      within(tags)
        .getAllByRole("listitem")
        .map((tag) => tag.textContent),
    ).toEqual(["release", "ops"]);
  });

  it("copy writes the item's content to the clipboard through the shell", async () => {
    await openItem(itemWithFile({ content: "kubectl rollout status deploy/web" }));
    await userEvent.click(await screen.findByRole("button", { name: "Copy" }));
    expect(callsOf("plugin:clipboard-manager|write_text")).toEqual([
      { text: "kubectl rollout status deploy/web" },
    ]);
    expect(await screen.findByRole("button", { name: "Copied!" })).toBeDisabled();
  });

  it("copy of an item without content only logs the failure", async () => {
    await openItem(itemWithFile({ knowledgeItemType: "link", content: null, url: "https://example.com" }));
    await userEvent.click(await screen.findByRole("button", { name: "Copy" }));
    await waitFor(() =>
      expect(console.error).toHaveBeenCalledWith("Failed to copy:", "missing required argument text"),
    );
    expect(screen.getByRole("button", { name: "Copy" })).toBeEnabled();
  });

  it("star toggles the favourite and follows the refreshed item", async () => {
    let favourite = false;
    await openItem(() => itemWithFile({ isFavourite: favourite }), {
      toggle_knowledge_item_as_favourite: () => {
        favourite = !favourite;
        return null;
      },
    });
    await userEvent.click(await screen.findByRole("button", { name: "Star" }));
    expect(await screen.findByRole("button", { name: "Unstar" })).toBeInTheDocument();
    expect(callsOf("toggle_knowledge_item_as_favourite")).toEqual([{ userId: testUser.sub, id: "item-1" }]);
  });

  it("a failed star is only logged", async () => {
    await openItem(itemWithFile(), {
      toggle_knowledge_item_as_favourite: () => Promise.reject("knowledge item not found"),
    });
    await userEvent.click(await screen.findByRole("button", { name: "Star" }));
    await waitFor(() =>
      expect(console.error).toHaveBeenCalledWith(
        "Failed to toggle a knowledge item as favorite",
        "knowledge item not found",
      ),
    );
  });

  it("a failed star leaves the item as it was: still unstarred, and nothing is read again", async () => {
    await openItem(itemWithFile(), {
      toggle_knowledge_item_as_favourite: () => Promise.reject("knowledge item not found"),
    });
    await userEvent.click(await screen.findByRole("button", { name: "Star" }));
    await waitFor(() =>
      expect(console.error).toHaveBeenCalledWith(
        "Failed to toggle a knowledge item as favorite",
        "knowledge item not found",
      ),
    );
    const reads = callsOf("get_knowledge_item_with_file").length;
    await userEvent.click(screen.getByRole("button", { name: "Star" }));
    await waitFor(() => expect(callsOf("toggle_knowledge_item_as_favourite")).toHaveLength(2));
    expect(screen.getByRole("button", { name: "Star" })).toBeInTheDocument();
    expect(screen.queryByRole("button", { name: "Unstar" })).not.toBeInTheDocument();
    expect(callsOf("get_knowledge_item_with_file")).toHaveLength(reads);
  });

  it("edit goes to the item's edit page", async () => {
    await openItem(
      itemWithFile({ knowledgeItemType: "codeSnippet", language: "go" }),
      {},
      "/items/code-snippet/item-1",
    );
    await userEvent.click(await screen.findByRole("button", { name: "Edit" }));
    expect(probe.path).toBe("/items/code-snippet/item-1/edit");
  });

  it("delete from the menu deletes at once and goes back one page", async () => {
    await openItem(itemWithFile(), { delete_knowledge_item: null });
    await userEvent.click(await screen.findByRole("button", { name: "More options" }));
    const menu = await screen.findByRole("menu");
    expect(
      within(menu)
        .getAllByRole("menuitem")
        .map((entry) => entry.textContent),
    ).toEqual(["Download", "Delete"]);
    await userEvent.click(within(menu).getByRole("menuitem", { name: "Delete" }));
    await waitFor(() => expect(probe.path).toBe("/"));
    expect(callsOf("delete_knowledge_item")).toEqual([{ userId: testUser.sub, id: "item-1" }]);
  });

  it("a failed delete is logged and the page stays", async () => {
    await openItem(itemWithFile(), {
      delete_knowledge_item: () => Promise.reject("Failed to delete knowledge item."),
    });
    await userEvent.click(await screen.findByRole("button", { name: "More options" }));
    await userEvent.click(await screen.findByRole("menuitem", { name: "Delete" }));
    await waitFor(() =>
      expect(console.error).toHaveBeenCalledWith(
        "Failed to delete item: ",
        "Failed to delete knowledge item.",
      ),
    );
    expect(probe.path).toBe("/items/note/item-1");
  });
});
