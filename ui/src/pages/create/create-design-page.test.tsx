import { screen, waitFor, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { describe, expect, it, vi } from "vitest";
import { callsOf, invokeMock, probe, testUser, type Answer } from "@/test/app-harness";
import { freshBackEndEachTest, itemBackEnd, openAt } from "@/test/item-pages";
import { canvas, rectangle } from "@/test/excalidraw-mock";

vi.mock("@/lib/ipc", () => ({ invoke: vi.fn() }));
vi.mock("@excalidraw/excalidraw", () => import("@/test/excalidraw-mock"));

const fileId = "01a28cc4-ef2c-75fb-b88f-a629730a0a71";

freshBackEndEachTest(() => canvas.reset());

function backEnd(answers: Record<string, Answer> = {}, rejects: Record<string, string> = {}) {
  itemBackEnd(
    { "plugin:fs|write_text_file": null, add_file: fileId, create_knowledge_item: null, ...answers },
    rejects,
  );
}

async function openPage() {
  await openAt("/items/design/create");
  await screen.findByTestId("excalidraw-canvas");
}

const button = (name: string | RegExp) => screen.getByRole("button", { name });
const tab = (name: string) => screen.getByRole("tab", { name });
const submitButton = () =>
  within(screen.getByRole("tabpanel")).getByRole("button", { name: "Create Design" });

async function drawAndSave() {
  canvas.elements = [rectangle()];
  await userEvent.click(button("Save Design"));
  await screen.findByRole("button", { name: "Save Excalidraw Design" });
}

describe("CreateDesignPage", () => {
  it("refuses to save an empty drawing and keeps the Details tab disabled", async () => {
    backEnd();
    await openPage();
    expect(tab("Create Design")).toHaveAttribute("aria-selected", "true");
    expect(tab("Details")).toBeDisabled();
    await userEvent.click(button("Save Design"));
    expect(await screen.findByText("Cannot save an empty design")).toBeInTheDocument();
    expect(tab("Details")).toBeDisabled();
  });

  it("saves a drawing to the picked file, stores it and creates the design with its scene", async () => {
    const picked = "/home/ada/designs/Flow__main.excalidraw";
    backEnd({ "plugin:dialog|save": picked });
    await openPage();
    await drawAndSave();

    expect(tab("Details")).toHaveAttribute("aria-selected", "true");
    expect(button("Save Excalidraw Design")).toBeEnabled();
    expect(
      screen.queryByText("Create your design using the Excalidraw canvas above, then save it here."),
    ).not.toBeInTheDocument();
    expect(screen.getByText("Your design has been saved in Excalidraw format")).toBeInTheDocument();
    expect(submitButton()).toBeDisabled();

    await userEvent.type(screen.getByLabelText("Title *"), "Flow: main");
    await userEvent.click(button("Save Excalidraw Design"));
    expect(await screen.findByText(fileId)).toBeInTheDocument();
    expect(screen.getByText("Flow__main.excalidraw")).toBeInTheDocument();
    expect(screen.getByText(picked)).toBeInTheDocument();

    expect(callsOf("plugin:dialog|save")).toEqual([
      {
        options: {
          title: "Save Excalidraw Design",
          defaultPath: "Flow__main.excalidraw",
          filters: [
            { name: "Excalidraw Files", extensions: ["excalidraw"] },
            { name: "JSON Files", extensions: ["json"] },
          ],
        },
      },
    ]);
    const [write] = invokeMock().mock.calls.filter(([cmd]) => cmd === "plugin:fs|write_text_file");
    const sceneText = new TextDecoder().decode(write[1] as Uint8Array);
    expect(write[2]).toEqual({ headers: { path: encodeURIComponent(picked), options: "{}" } });
    expect(JSON.parse(sceneText)).toMatchObject({ type: "excalidraw", elements: [rectangle()] });
    expect(callsOf("add_file")).toEqual([
      { request: { filePath: picked, originalName: "Flow__main.excalidraw" } },
    ]);

    await userEvent.click(submitButton());
    await waitFor(() => expect(probe.path).toBe("/items/design"));
    expect(callsOf("create_knowledge_item")).toEqual([
      {
        request: {
          title: "Flow: main",
          description: "",
          tags: [],
          fileId,
          content: sceneText,
          userId: testUser.sub,
          knowledgeItemType: "design",
        },
      },
    ]);
    expect(await screen.findByText("Design created successfully!")).toBeInTheDocument();
  });

  it("proposes design_ and the time as the name without a title, and stops when cancelled", async () => {
    backEnd({ "plugin:dialog|save": null });
    vi.spyOn(Date, "now").mockReturnValue(1_797_658_046_123);
    await openPage();
    await drawAndSave();
    await userEvent.click(button("Save Excalidraw Design"));
    await waitFor(() => expect(callsOf("plugin:dialog|save")).toHaveLength(1));
    expect(callsOf("plugin:dialog|save")[0]).toMatchObject({
      options: { defaultPath: "design_1797658046123.excalidraw" },
    });
    expect(callsOf("plugin:fs|write_text_file")).toEqual([]);
    expect(callsOf("add_file")).toEqual([]);
    expect(button("Save Excalidraw Design")).toBeEnabled();
  });

  it("shows the failed save of the drawing in the form", async () => {
    backEnd(
      { "plugin:dialog|save": "/home/ada/x.excalidraw" },
      { "plugin:fs|write_text_file": "forbidden path" },
    );
    await openPage();
    await drawAndSave();
    await userEvent.click(button("Save Excalidraw Design"));
    expect(await screen.findByText("Failed to save Excalidraw file. Please try again.")).toBeInTheDocument();
    expect(console.error).toHaveBeenCalledWith("Error saving/uploading Excalidraw file:", "forbidden path");
    expect(callsOf("add_file")).toEqual([]);
  });

  it("an editor tab shown again starts empty; saving again replaces the scene", async () => {
    backEnd({ "plugin:dialog|save": "/home/ada/two.excalidraw" });
    await openPage();
    await drawAndSave();
    await userEvent.click(tab("Create Design"));
    expect(await screen.findByTestId("excalidraw-canvas")).toBeInTheDocument();
    expect(canvas.props.initialData).toMatchObject({ elements: [] });
    canvas.elements = [rectangle("a"), rectangle("b")];
    await userEvent.click(button("Save Design"));
    await userEvent.click(await screen.findByRole("button", { name: "Save Excalidraw Design" }));
    await waitFor(() => expect(callsOf("plugin:fs|write_text_file")).toHaveLength(1));
    const [write] = invokeMock().mock.calls.filter(([cmd]) => cmd === "plugin:fs|write_text_file");
    expect(JSON.parse(new TextDecoder().decode(write[1] as Uint8Array)).elements).toHaveLength(2);
  });

  describe("upload", () => {
    const openDialog = {
      options: {
        title: "Select Design File",
        multiple: false,
        filters: [
          {
            name: "Design Files",
            extensions: ["excalidraw", "svg", "png", "jpg", "pdf", "puml", "plantuml", "fig", "other"],
          },
          { name: "All Files", extensions: ["*"] },
        ],
      },
    };

    async function openUpload() {
      await openPage();
      await userEvent.click(tab("Upload Design"));
      expect(tab("Details")).toBeEnabled();
      expect(
        screen.getByText("Supported formats: excalidraw, svg, png, jpg, pdf, puml, plantuml, fig, other"),
      ).toBeInTheDocument();
    }

    it.each([
      ["/home/ada/diagram.JPEG", false],
      ["C:\\Users\\ada\\diagram.PNG", true],
      ["/home/ada/notes", false],
    ])("%s is accepted: %s", async (picked, accepted) => {
      backEnd({ "plugin:dialog|open": picked });
      await openUpload();
      await userEvent.click(button("Browse for Design File"));
      if (accepted) {
        expect(await screen.findByText(fileId)).toBeInTheDocument();
        expect(callsOf("add_file")).toEqual([{ request: { filePath: picked, originalName: "diagram.PNG" } }]);
        expect(screen.getByLabelText("Title *")).toHaveValue("diagram");
      } else {
        expect(
          await screen.findByText(
            "Unsupported file format. Supported formats: excalidraw, svg, png, jpg, pdf, puml, plantuml, fig, other",
          ),
        ).toBeInTheDocument();
        expect(callsOf("add_file")).toEqual([]);
      }
      expect(callsOf("plugin:dialog|open")).toEqual([openDialog]);
    });

    it("creates the item with an empty content and keeps a typed title", async () => {
      backEnd({ "plugin:dialog|open": "/home/ada/arch.svg" });
      await openUpload();
      await userEvent.type(screen.getByLabelText("Title *"), "Architecture");
      await userEvent.type(screen.getByLabelText("Description"), "Services");
      await userEvent.click(button("Browse for Design File"));
      await screen.findByText(fileId);
      expect(screen.getByLabelText("Title *")).toHaveValue("Architecture");
      await userEvent.click(button("Create Design"));
      await waitFor(() => expect(probe.path).toBe("/items/design"));
      expect(callsOf("create_knowledge_item")).toEqual([
        {
          request: {
            title: "Architecture",
            description: "Services",
            tags: [],
            fileId,
            content: "",
            userId: testUser.sub,
            knowledgeItemType: "design",
          },
        },
      ]);
    });

    it("Replace file empties the file id, so the form cannot be submitted", async () => {
      backEnd({ "plugin:dialog|open": "/home/ada/arch.svg" });
      await openUpload();
      await userEvent.click(button("Browse for Design File"));
      await screen.findByText(fileId);
      expect(button("Create Design")).toBeEnabled();
      await userEvent.click(button("Replace file"));
      expect(await screen.findByText("Must be a valid file")).toBeInTheDocument();
      expect(button("Create Design")).toBeDisabled();
      expect(button("Browse for Design File")).toBeEnabled();
    });

    it("reports a failed upload and a failed create", async () => {
      backEnd({ "plugin:dialog|open": "/home/ada/arch.svg" }, { add_file: "Failed to read file contents" });
      await openUpload();
      await userEvent.click(button("Browse for Design File"));
      expect(await screen.findByText("Failed to upload file. Please try again.")).toBeInTheDocument();
      expect(console.error).toHaveBeenCalledWith("Error uploading file:", "Failed to read file contents");

      backEnd(
        { "plugin:dialog|open": "/home/ada/arch.svg" },
        { create_knowledge_item: "Failed to insert knowledge item into database" },
      );
      await userEvent.click(button("Browse for Design File"));
      await screen.findByText(fileId);
      expect(screen.queryByText("Failed to upload file. Please try again.")).not.toBeInTheDocument();
      await userEvent.click(button("Create Design"));
      expect(await screen.findByText("Failed to create design")).toBeInTheDocument();
      expect(console.error).toHaveBeenCalledWith(
        "Error creating design:",
        "Failed to insert knowledge item into database",
      );
      expect(probe.path).toBe("/items/design/create");
      expect(screen.getByText(fileId)).toBeInTheDocument();
    });

    it("Cancel goes to the design page", async () => {
      backEnd();
      await openUpload();
      await userEvent.click(button("Cancel"));
      expect(probe.path).toBe("/items/design");
    });
  });
});
