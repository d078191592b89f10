import { screen, waitFor } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { EditorView } from "@codemirror/view";
import { describe, expect, it, vi } from "vitest";
import { callsOf, probe, testUser } from "@/test/app-harness";
import { freshBackEndEachTest, itemBackEnd, openAt } from "@/test/item-pages";
import { ProjectStore } from "@/stores/project-store";

vi.mock("@/lib/ipc", () => ({ invoke: vi.fn() }));

freshBackEndEachTest(() => ProjectStore.setState({ activeProject: null }));

const type = (label: string, text: string) => userEvent.type(screen.getByLabelText(label), text);
const button = (name: string) => screen.getByRole("button", { name });

async function choose(label: string, option: string) {
  await userEvent.click(screen.getByRole("combobox", { name: label }));
  await userEvent.click(await screen.findByRole("option", { name: option }));
}

async function typeCode(text: string) {
  await waitFor(() => expect(document.querySelector(".cm-editor")).not.toBeNull());
  const view = EditorView.findFromDOM(document.querySelector<HTMLElement>(".cm-editor")!)!;
  view.dispatch({ changes: { from: 0, insert: text } });
}

async function addTag(tag: string) {
  await userEvent.type(screen.getByPlaceholderText("Add tags and press Enter"), `${tag}{Enter}`);
}

const yamlSpec = "openapi: 3.0.3\ninfo:\n  title: Pets API\n  version: 1.0.0\npaths: {}\n";

interface CreateCase {
  slug: string;
  heading: string;
  fill: () => Promise<void>;
  submit: string;
  request: Record<string, unknown>;
  toast?: string;
}

const cases: CreateCase[] = [
  {
    slug: "code-snippet",
    heading: "Create Code Snippet",
    fill: async () => {
      await type("Title *", "Debounce");
      await choose("Programming Language *", "Python");
      await type("Description", "Waits");
      await addTag("timing");
      await typeCode("def debounce(): pass");
    },
    submit: "Save Snippet",
    request: {
      title: "Debounce",
      language: "python",
      content: "def debounce(): pass",
      description: "Waits",
      tags: ["timing"],
      knowledgeItemType: "codeSnippet",
    },
  },
  {
    slug: "documentation",
    heading: "Create Documentation",
    fill: async () => {
      await type("Title *", "Guide");
      await choose("Format *", "Html");
      expect(screen.getByText("Write your documentation in html format")).toBeInTheDocument();
      await type("Content *", "<p>Hello</p>");
    },
    submit: "Save Documentation",
    request: {
      title: "Guide",
      format: "html",
      content: "<p>Hello</p>",
      description: "",
      sourceUrl: "",
      tags: [],
      knowledgeItemType: "documentation",
    },
    toast: "Documentation created successfully!",
  },
  {
    slug: "link",
    heading: "Create Link",
    fill: async () => {
      await type("Title *", "Docs");
      await type("URL *", "https://example.com/docs");
      await type("Description", "Reference");
    },
    submit: "Save Link",
    request: {
      title: "Docs",
      url: "https://example.com/docs",
      description: "Reference",
      tags: [],
      knowledgeItemType: "link",
    },
    toast: "Link created successfully!",
  },
  {
    slug: "note",
    heading: "Create Note",
    fill: async () => {
      await type("Title *", "Standup");
      await addTag("team");
      await type("Content *", "Ship it");
    },
    submit: "Save Note",
    request: {
      title: "Standup",
      content: "Ship it",
      description: "",
      tags: ["team"],
      knowledgeItemType: "note",
    },
    toast: "Note created successfully!",
  },
  {
    slug: "openapi",
    heading: "Create OpenAPI Specification",
    fill: async () => {
      await type("Title *", "Pets");
      await type("OpenAPI Specification *", yamlSpec.replaceAll("{", "{{"));
      await type("Source URL", "https://api.example.com/openapi.yaml");
    },
    submit: "Save OpenAPI Specification",
    request: {
      title: "Pets",
      version: "3.0.3",
      format: "yaml",
      content: yamlSpec,
      description: "",
      sourceUrl: "https://api.example.com/openapi.yaml",
      tags: [],
      knowledgeItemType: "openapi",
    },
    toast: "OpenAPI specification created successfully!",
  },
];

describe("create pages", () => {
  it.each(cases)("$slug sends its request and goes to the kind's page", async (c) => {
    itemBackEnd({ create_knowledge_item: null });
    await openAt(`/items/${c.slug}/create`);
    expect(await screen.findByRole("heading", { name: c.heading })).toBeInTheDocument();
    expect(button(c.submit)).toBeDisabled();
    await c.fill();
    await waitFor(() => expect(button(c.submit)).toBeEnabled());
    await userEvent.click(button(c.submit));

    await waitFor(() => expect(probe.path).toBe(`/items/${c.slug}`));
    expect(callsOf("create_knowledge_item")).toEqual([{ request: { ...c.request, userId: testUser.sub } }]);
    if (c.toast) expect(await screen.findByText(c.toast)).toBeInTheDocument();
  });

  it("the code snippet page navigates without a toast", async () => {
    itemBackEnd({ create_knowledge_item: null });
    await openAt("/items/code-snippet/create");
    await screen.findByLabelText("Title *");
    await type("Title *", "x");
    await typeCode("1");
    await userEvent.click(button("Save Snippet"));
    await waitFor(() => expect(probe.path).toBe("/items/code-snippet"));
    expect(document.querySelector("[data-sonner-toast]")).toBeNull();
  });

  it.each([
    ["note", "Save Note", "Failed to create note", "Error creating note:"],
    ["code-snippet", "Save Snippet", "Failed to create code snippet", "Error creating code snippet:"],
  ])("a failed create of a %s keeps the page and its values", async (slug, submit, toast, log) => {
    itemBackEnd({}, { create_knowledge_item: "Failed to insert knowledge item into database" });
    await openAt(`/items/${slug}/create`);
    await screen.findByLabelText("Title *");
    await type("Title *", "Kept");
    if (slug === "note") await type("Content *", "Body");
    else await typeCode("x = 1");
    await userEvent.click(button(submit));
    expect(await screen.findByText(toast)).toBeInTheDocument();
    expect(console.error).toHaveBeenCalledWith(log, "Failed to insert knowledge item into database");
    expect(probe.path).toBe(`/items/${slug}/create`);
    expect(screen.getByLabelText("Title *")).toHaveValue("Kept");
  });

  it("sends the project active when the page opened, even after another is picked", async () => {
    itemBackEnd({ create_knowledge_item: null });
    ProjectStore.setState({ activeProject: { id: "project-1", name: "Alpha" } });
    await openAt("/items/note/create");
    ProjectStore.setState({ activeProject: { id: "project-2", name: "Beta" } });
    await screen.findByLabelText("Title *");
    await type("Title *", "In a project");
    await type("Content *", "x");
    await userEvent.click(button("Save Note"));
    await waitFor(() => expect(callsOf("create_knowledge_item")).toHaveLength(1));
    expect(callsOf("create_knowledge_item")[0]).toMatchObject({ request: { projectId: "project-1" } });
  });

  it("without an active project the request has no projectId", async () => {
    itemBackEnd({ create_knowledge_item: null });
    await openAt("/items/link/create");
    await screen.findByLabelText("Title *");
    await type("Title *", "Home");
    await type("URL *", "https://example.com");
    await userEvent.click(button("Save Link"));
    await waitFor(() => expect(callsOf("create_knowledge_item")).toHaveLength(1));
    const [{ request }] = callsOf("create_knowledge_item") as [{ request: object }];
    expect(Object.keys(request)).not.toContain("projectId");
  });

  it.each([
    ["code-snippet", "Title *", "a".repeat(201), "Title must be less than 200 characters", "Save Snippet"],
    ["link", "URL *", "not a url", "Must be a valid URL", "Save Link"],
  ])(
    "on the %s page %s shows its message and keeps saving disabled",
    async (slug, label, text, message, submit) => {
      itemBackEnd();
      await openAt(`/items/${slug}/create`);
      await screen.findByLabelText(label);
      await userEvent.type(screen.getByLabelText("Title *"), "ok");
      if (label === "Title *") await userEvent.clear(screen.getByLabelText(label));
      await userEvent.click(screen.getByLabelText(label));
      await userEvent.paste(text);
      expect(await screen.findByText(message)).toBeInTheDocument();
      expect(button(submit)).toBeDisabled();
    },
  );

  it.each(["runbook", "github-repo", "unknown"])("%s has no create page", async (slug) => {
    itemBackEnd();
    await openAt(`/items/${slug}/create`);
    expect(await screen.findByRole("heading", { name: "Unexpected Error" })).toBeInTheDocument();
    expect(callsOf("create_knowledge_item")).toEqual([]);
  });

  it("Cancel returns to the kind's page", async () => {
    itemBackEnd();
    await openAt("/items/documentation/create");
    await userEvent.click(await screen.findByRole("button", { name: "Cancel" }));
    expect(probe.path).toBe("/items/documentation");
  });
});

describe("OpenAPI upload", () => {
  async function upload(name: string, text: string) {
    await userEvent.click(screen.getByRole("tab", { name: "Upload File" }));
    expect(screen.getByText("Click to upload or drag and drop")).toBeInTheDocument();
    await userEvent.upload(screen.getByTestId("openapi-file-input"), new File([text], name));
  }

  it.each([
    [
      "a JSON file read as YAML takes its title",
      "",
      "spec.json",
      '{"info": {"title": "Json Pets"}}',
      "Json Pets",
    ],
    ["a YAML file keeps a typed title", "Mine", "spec.yaml", yamlSpec, "Mine"],
    ["a text that does not parse changes no title", "", "spec.yml", "info: [unclosed", ""],
  ])("%s", async (_, typedTitle, name, text, title) => {
    itemBackEnd({ create_knowledge_item: null });
    await openAt("/items/openapi/create");
    await screen.findByLabelText("Title *");
    if (typedTitle) await type("Title *", typedTitle);
    await upload(name, text);
    expect(await screen.findByText("File uploaded successfully")).toBeInTheDocument();
    expect(screen.getByText("YAML format detected")).toBeInTheDocument();
    expect(screen.getByLabelText("Title *")).toHaveValue(title);
    await userEvent.click(screen.getByRole("tab", { name: "Paste Specification" }));
    expect(screen.getByLabelText("OpenAPI Specification *")).toHaveValue(text);
  });

  it("an uploaded specification with its title can be saved at once", async () => {
    itemBackEnd({ create_knowledge_item: null });
    await openAt("/items/openapi/create");
    await screen.findByLabelText("Title *");
    await upload("pets.yaml", yamlSpec);
    await waitFor(() => expect(button("Save OpenAPI Specification")).toBeEnabled());
    await userEvent.click(button("Save OpenAPI Specification"));
    await waitFor(() => expect(callsOf("create_knowledge_item")).toHaveLength(1));
    expect(callsOf("create_knowledge_item")[0]).toMatchObject({
      request: { title: "Pets API", content: yamlSpec, format: "yaml" },
    });
  });
});
