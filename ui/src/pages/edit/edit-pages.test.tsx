import { act, screen, waitFor } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { focusManager } from "@tanstack/react-query";
import { describe, expect, it, vi } from "vitest";
import { callsOf, probe, testUser } from "@/test/app-harness";
import { freshBackEndEachTest, itemBackEnd, openAt } from "@/test/item-pages";
import { itemWithFile } from "@/test/items";
import { ProjectStore } from "@/stores/project-store";
import type { KnowledgeItem } from "@/models/knowledge-item";

vi.mock("@/lib/ipc", () => ({ invoke: vi.fn() }));

freshBackEndEachTest(() => ProjectStore.setState({ activeProject: null }));

const button = (name: string) => screen.getByRole("button", { name });
const field = (label: string) => screen.getByLabelText(label);

async function replace(label: string, text: string) {
  await userEvent.clear(field(label));
  await userEvent.type(field(label), text);
}

type Stored = Partial<Omit<KnowledgeItem, "knowledgeItemType">> & { knowledgeItemType: string };

interface EditCase {
  slug: string;
  item: Stored;
  heading: string;
  submit: string;
  edit: () => Promise<void>;
  request: Record<string, unknown>;
  toast: string;
}

const cases: EditCase[] = [
  {
    slug: "code-snippet",
    item: {
      knowledgeItemType: "codeSnippet",
      title: "Old",
      language: "python",
      content: "print(1)",
      description: "d",
      tags: ["py"],
    },
    heading: "Edit Code Snippet",
    submit: "Update Snippet",
    edit: () => replace("Title *", "New"),
    request: { title: "New", language: "python", content: "print(1)", description: "d", tags: ["py"] },
    toast: "Code snippet updated successfully!",
  },
  {
    slug: "documentation",
    item: { knowledgeItemType: "documentation", title: "Guide", format: "html", content: "<p>a</p>" },
    heading: "Edit Documentation",
    submit: "Update Documentation",
    edit: () => replace("Content *", "<p>b</p>"),
    request: {
      title: "Guide",
      format: "html",
      content: "<p>b</p>",
      description: "",
      sourceUrl: "",
      tags: [],
    },
    toast: "Documentation updated successfully!",
  },
  {
    slug: "link",
    item: { knowledgeItemType: "link", title: "Home", url: "https://example.com", tags: ["web"] },
    heading: "Edit Link",
    submit: "Update Link",
    edit: () => replace("URL *", "https://example.org"),
    request: { title: "Home", url: "https://example.org", description: "", tags: ["web"] },
    toast: "Link updated successfully!",
  },
  {
    slug: "note",
    item: { knowledgeItemType: "note", title: "Standup", content: "Ship it", description: "old" },
    heading: "Edit Note",
    submit: "Update Note",
    edit: () => replace("Description", "new"),
    request: { title: "Standup", content: "Ship it", description: "new", tags: [] },
    toast: "Note updated successfully!",
  },
  {
    slug: "openapi",
    item: { knowledgeItemType: "openapi", title: "Pets", content: "openapi: 3.0.3" },
    heading: "Edit OpenAPI Specification",
    submit: "Update OpenAPI Specification",
    edit: () => replace("Title *", "Pets API"),
    request: {
      title: "Pets API",
      version: "3.0.3",
      format: "yaml",
      content: "openapi: 3.0.3",
      description: "",
      sourceUrl: "",
      tags: [],
    },
    toast: "OpenAPI specification updated successfully!",
  },
];

describe("edit pages", () => {
  it.each(cases)("$slug starts with the item and sends the changed values", async (c) => {
    itemBackEnd({ get_knowledge_item_with_file: itemWithFile(c.item), update_knowledge_item: null });
    await openAt(`/items/${c.slug}/item-1/edit`);
    expect(await screen.findByRole("heading", { name: c.heading })).toBeInTheDocument();
    expect(field("Title *")).toHaveValue(c.item.title);
    expect(button(c.submit)).toBeDisabled();
    await c.edit();
    await waitFor(() => expect(button(c.submit)).toBeEnabled());
    await userEvent.click(button(c.submit));

    await waitFor(() => expect(probe.path).toBe(`/items/${c.slug}`));
    expect(callsOf("update_knowledge_item")).toEqual([
      { request: { ...c.request, userId: testUser.sub, id: "item-1" } },
    ]);
    expect(callsOf("get_knowledge_item_with_file")[0]).toEqual({ userId: testUser.sub, id: "item-1" });
    expect(await screen.findByText(c.toast)).toBeInTheDocument();
  });

  it("a failed update keeps the page and its edits", async () => {
    itemBackEnd(
      { get_knowledge_item_with_file: itemWithFile({ title: "Standup" }) },
      { update_knowledge_item: "Failed to update knowledge item." },
    );
    await openAt("/items/note/item-1/edit");
    await screen.findByRole("heading", { name: "Edit Note" });
    await replace("Title *", "Retro");
    await userEvent.click(button("Update Note"));
    expect(await screen.findByText("Failed to update note")).toBeInTheDocument();
    expect(console.error).toHaveBeenCalledWith("Error updating note:", "Failed to update knowledge item.");
    expect(probe.path).toBe("/items/note/item-1/edit");
    expect(field("Title *")).toHaveValue("Retro");
    expect(button("Update Note")).toBeEnabled();
  });

  it("a load failure shows the page's text and Go Back", async () => {
    itemBackEnd({}, { get_knowledge_item_with_file: "Failed to find knowledge item by id." });
    await openAt("/items/link/item-1/edit");
    expect(await screen.findByText("Failed to load link")).toBeInTheDocument();
    expect(button("Go Back")).toBeInTheDocument();
  });

  it("a snippet without a language starts with JavaScript and cannot be saved unchanged", async () => {
    itemBackEnd({
      get_knowledge_item_with_file: itemWithFile({ knowledgeItemType: "codeSnippet", content: "x" }),
    });
    await openAt("/items/code-snippet/item-1/edit");
    expect(await screen.findByRole("combobox", { name: "Programming Language *" })).toHaveTextContent(
      "JavaScript",
    );
    expect(button("Update Snippet")).toBeDisabled();
  });

  it("the documentation form resets to the item when another project becomes active", async () => {
    itemBackEnd({
      get_knowledge_item_with_file: itemWithFile({ knowledgeItemType: "documentation", title: "Guide" }),
    });
    await openAt("/items/documentation/item-1/edit");
    await screen.findByRole("heading", { name: "Edit Documentation" });
    await replace("Title *", "Draft");
    act(() => ProjectStore.setState({ activeProject: { id: "project-2", name: "Beta" } }));
    await waitFor(() => expect(field("Title *")).toHaveValue("Guide"));
    expect(button("Update Documentation")).toBeDisabled();
  });

  it.each([
    ["code-snippet", "codeSnippet", "Edit Code Snippet", "Mine"],
    ["documentation", "documentation", "Edit Documentation", "Changed elsewhere"],
  ])("a refresh with other values behind the %s form leaves %s", async (slug, kind, heading, shown) => {
    let title = "First";
    itemBackEnd({
      get_knowledge_item_with_file: () => itemWithFile({ knowledgeItemType: kind, title, content: "x" }),
    });
    await openAt(`/items/${slug}/item-1/edit`);
    await screen.findByRole("heading", { name: heading });
    await replace("Title *", "Mine");
    title = "Changed elsewhere";
    const reads = callsOf("get_knowledge_item_with_file").length;
    act(() => {
      focusManager.setFocused(false);
      focusManager.setFocused(true);
    });
    await waitFor(() => expect(callsOf("get_knowledge_item_with_file").length).toBe(reads + 1));
    await act(async () => {}); // the refreshed reply reaches the page
    await waitFor(() => expect(field("Title *")).toHaveValue(shown));
  });

  it("a missing item gives the note page its empty form", async () => {
    itemBackEnd({ get_knowledge_item_with_file: null });
    await openAt("/items/note/missing/edit");
    expect(await screen.findByRole("heading", { name: "Edit Note" })).toBeInTheDocument();
    expect(field("Title *")).toHaveValue("");
  });

  it.each(["runbook", "github-repo", "unknown"])("%s has no edit page", async (slug) => {
    itemBackEnd();
    await openAt(`/items/${slug}/item-1/edit`);
    expect(await screen.findByText("Error Loading Knowledge Item")).toBeInTheDocument();
    expect(callsOf("get_knowledge_item_with_file")).toEqual([]);
  });

  it("Cancel goes to the kind's list", async () => {
    itemBackEnd({ get_knowledge_item_with_file: itemWithFile() });
    await openAt("/items/note/item-1/edit");
    await userEvent.click(await screen.findByRole("button", { name: "Cancel" }));
    expect(probe.path).toBe("/items/note");
  });
});
