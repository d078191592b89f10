import { screen, waitFor } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { describe, expect, it, vi } from "vitest";
import { callsOf, probe, testUser, type Answer } from "@/test/app-harness";
import { canvas, rectangle } from "@/test/excalidraw-mock";
import { freshBackEndEachTest, itemBackEnd, openAt } from "@/test/item-pages";
import { itemWithFile } from "@/test/items";

vi.mock("@/lib/ipc", () => ({ invoke: vi.fn() }));
vi.mock("@excalidraw/excalidraw", () => import("@/test/excalidraw-mock"));

const storedFileId = "01a28cc4-ef2c-75fb-b88f-a629730a0a71";
const filePath = "/home/ada/.local/share/com.quillmark.app/files/documents/design.excalidraw";

const design = (format: string | null) =>
  itemWithFile(
    { knowledgeItemType: "design", title: "Flow", description: "Main", tags: ["arch"], format },
    { id: storedFileId, filePath, originalName: "Flow.excalidraw" },
  );

const storedScene = {
  type: "excalidraw",
  elements: [rectangle("stored")],
  appState: { viewBackgroundColor: "#000", collaborators: {} },
  files: {},
};
const bytesOf = (value: unknown) => Array.from(new TextEncoder().encode(JSON.stringify(value)));

freshBackEndEachTest(() => canvas.reset());

function backEnd(answers: Record<string, Answer> = {}, rejects: Record<string, string> = {}) {
  itemBackEnd(
    {
      get_knowledge_item_with_file: design(null),
      "plugin:fs|read_text_file": bytesOf(storedScene),
      update_knowledge_item: null,
      delete_knowledge_item: null,
      ...answers,
    },
    rejects,
  );
}

const button = (name: string) => screen.getByRole("button", { name });

async function openPage() {
  await openAt("/items/design/item-1/edit");
  await screen.findByRole("heading", { name: "Edit Design" });
}

describe("EditDesignPage", () => {
  it("starts with the stored file, so the details save without a new upload", async () => {
    backEnd();
    await openPage();
    expect(screen.getByText("Previously uploaded file")).toBeInTheDocument();
    expect(screen.getByText(storedFileId)).toBeInTheDocument();
    expect(screen.queryByRole("tab", { name: "Design" })).not.toBeInTheDocument();
    expect(screen.getByText("Upload Design File *")).toBeInTheDocument();
    expect(button("Update Design")).toBeDisabled();

    await userEvent.clear(screen.getByLabelText("Description"));
    await userEvent.type(screen.getByLabelText("Description"), "Main flow");
    await userEvent.click(button("Update Design"));

    await waitFor(() => expect(probe.path).toBe("/items/design"));
    expect(callsOf("update_knowledge_item")).toEqual([
      {
        request: {
          title: "Flow",
          description: "Main flow",
          tags: ["arch"],
          fileId: storedFileId,
          userId: testUser.sub,
          id: "item-1",
        },
      },
    ]);
    expect(callsOf("add_file")).toEqual([]);
    expect(await screen.findByText("Design updated successfully!")).toBeInTheDocument();
  });

  it("a failed update stays with the failure toast", async () => {
    backEnd({}, { update_knowledge_item: "Failed to update knowledge item." });
    await openPage();
    await userEvent.type(screen.getByLabelText("Title *"), " v2");
    await userEvent.click(button("Update Design"));
    expect(await screen.findByText("Failed to update design")).toBeInTheDocument();
    expect(console.error).toHaveBeenCalledWith("Error updating design:", "Failed to update knowledge item.");
    expect(probe.path).toBe("/items/design/item-1/edit");
  });

  it("an Excalidraw design opens its stored drawing; the stored file stays attached", async () => {
    backEnd({ get_knowledge_item_with_file: design("excalidraw") });
    await openPage();
    expect(callsOf("plugin:fs|read_text_file")).toEqual([{ path: filePath }]);
    expect(screen.getByText("Design File *")).toBeInTheDocument();

    await userEvent.click(screen.getByRole("tab", { name: "Design" }));
    await screen.findByTestId("excalidraw-canvas");
    expect(canvas.props.initialData).toMatchObject({
      elements: [rectangle("stored")],
      appState: { viewBackgroundColor: "#000", collaborators: [] },
    });
    canvas.elements = [rectangle("stored"), rectangle("added")];
    await userEvent.click(button("Save Design"));
    expect(console.log).toHaveBeenCalledWith("Excalidraw data saved successfully");

    await userEvent.click(screen.getByRole("tab", { name: "Details" }));
    expect(await screen.findByText("Previously uploaded file")).toBeInTheDocument();
    expect(screen.queryByRole("button", { name: "Save Excalidraw Design" })).not.toBeInTheDocument();
    expect(screen.queryByRole("button", { name: "Replace file" })).not.toBeInTheDocument();
  });

  it.each([
    ["no item", { get_knowledge_item_with_file: null }, {}, "Design not found"],
    [
      "a failed item read",
      {},
      { get_knowledge_item_with_file: "Failed to find knowledge item by id." },
      "Failed to load design",
    ],
    [
      "a failed file read",
      { get_knowledge_item_with_file: design("excalidraw") },
      { "plugin:fs|read_text_file": "forbidden path" },
      "Failed to load design",
    ],
  ])("%s shows %s", async (_, answers, rejects, text) => {
    backEnd(answers, rejects);
    await openAt("/items/design/item-1/edit");
    expect(await screen.findByText(text)).toBeInTheDocument();
  });

  it("deletes after confirmation and lands on the design list", async () => {
    backEnd();
    await openPage();
    await userEvent.click(button("Delete design"));
    expect(await screen.findByRole("heading", { name: 'Delete "Flow"' })).toBeInTheDocument();
    await userEvent.click(button("Delete"));
    await waitFor(() => expect(probe.path).toBe("/items/design"));
    expect(callsOf("delete_knowledge_item")).toEqual([{ userId: testUser.sub, id: "item-1" }]);
  });

  it("a failed delete is logged and the page stays", async () => {
    backEnd({}, { delete_knowledge_item: "Failed to delete knowledge item." });
    await openPage();
    await userEvent.click(button("Delete design"));
    await userEvent.click(await screen.findByRole("button", { name: "Delete" }));
    await waitFor(() =>
      expect(console.error).toHaveBeenCalledWith(
        "Error deleting design:",
        "Failed to delete knowledge item.",
      ),
    );
    expect(probe.path).toBe("/items/design/item-1/edit");
    expect(screen.getByRole("heading", { name: "Edit Design" })).toBeInTheDocument();
  });
});
