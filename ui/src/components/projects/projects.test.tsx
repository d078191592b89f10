import { act, screen, waitFor, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { beforeEach, describe, expect, it, vi } from "vitest";
import { SidebarProvider } from "@/components/ui/sidebar";
import type { Project } from "@/models/knowledge-item";
import { ModalStore } from "@/stores/modal-store";
import { ProjectStore } from "@/stores/project-store";
import {
  answerCommands,
  callsOf,
  invokeMock,
  renderApp,
  renderWithSession,
  signedInBackEnd,
  testUser,
} from "@/test/app-harness";
import { ProjectSwitcher } from "./project-switcher";

vi.mock("@/lib/ipc", () => ({ invoke: vi.fn() }));

type StoredProject = Project;

const stored = (id: string, name: string, extra: Partial<StoredProject> = {}): StoredProject => ({
  id,
  userId: testUser.sub,
  name,
  description: null,
  tags: null,
  createdAt: 1700000000,
  updatedAt: 1700000000,
  ...extra,
});

/**
 * A back end that keeps projects like the real one: it stores a new project under an id of its
 * own, lists the latest change first, and fails a command named in `failing`. A command named
 * in `held` waits until `release` is called.
 */
function projectBackEnd(initial: StoredProject[]) {
  let projects = [...initial];
  let made = 0;
  const failing = new Set<string>();
  const held = new Map<string, () => void>();
  const gate = (cmd: string) =>
    held.has(cmd) ? new Promise<void>((resolve) => held.set(cmd, resolve)) : Promise.resolve();
  const step = async (cmd: string, change: () => void) => {
    await gate(cmd);
    if (failing.has(cmd)) throw `${cmd} refused`;
    change();
    return null;
  };
  answerCommands({
    ...signedInBackEnd(),
    get_projects: () => projects.map((project) => ({ ...project })),
    create_project: ({ request }: Record<string, unknown>) =>
      step("create_project", () => {
        const r = request as StoredProject;
        made += 1;
        projects = [
          stored(`stored-${made}`, r.name, { description: r.description ?? null, tags: r.tags ?? null }),
          ...projects,
        ];
      }),
    update_project: ({ request }: Record<string, unknown>) =>
      step("update_project", () => {
        const r = request as StoredProject;
        projects = projects.map((p) =>
          p.id === r.id
            ? { ...p, name: r.name, description: r.description, tags: r.tags, updatedAt: p.updatedAt + 1 }
            : p,
        );
      }),
    delete_project: ({ request }: Record<string, unknown>) =>
      step("delete_project", () => {
        projects = projects.filter((p) => p.id !== (request as { id: string }).id);
      }),
  });
  return {
    fail: (cmd: string) => failing.add(cmd),
    hold: (cmd: string) => held.set(cmd, () => {}),
    release: (cmd: string) => {
      const resolve = held.get(cmd);
      held.delete(cmd);
      resolve?.();
    },
    get projects() {
      return projects;
    },
  };
}

const initialProjects = () => [
  stored("p-1", "Apollo", { description: "Moon", tags: ["space"] }),
  stored("p-2", "Gemini"),
];

beforeEach(() => {
  invokeMock().mockReset();
  ModalStore.setState({ modals: [] });
  ProjectStore.setState({ activeProject: null });
  vi.spyOn(console, "log").mockImplementation(() => {});
});

const trigger = (name: string) => screen.findByRole("button", { name });

async function openSwitcher(label = "All Projects") {
  await userEvent.click(await trigger(label));
  return screen.findByRole("menu");
}

async function signedIn() {
  renderApp("/");
  await trigger("All Projects");
}

const listProjectIds = () =>
  callsOf("get_knowledge_items").map(
    (args) => (args as { filters: { projectId: string } }).filters.projectId,
  );

async function createThroughDialog(name: string, description = "") {
  await userEvent.click(within(await openSwitcher()).getByRole("menuitem", { name: /Add project/ }));
  const dialog = await screen.findByRole("dialog", { name: /Create New Project/ });
  await userEvent.type(within(dialog).getByLabelText("Project Name"), name);
  if (description) await userEvent.type(within(dialog).getByLabelText("Description"), description);
  await userEvent.click(within(dialog).getByRole("button", { name: "Create Project" }));
  await waitFor(() => expect(screen.queryByRole("dialog")).toBeNull());
}

async function manage(projectName: string | null) {
  await userEvent.click(
    within(await openSwitcher(ProjectStore.getState().activeProject?.name ?? "All Projects")).getByRole(
      "menuitem",
      { name: /Manage projects/ },
    ),
  );
  const dialog = await screen.findByRole("dialog", { name: /Manage Projects/ });
  if (projectName) {
    await userEvent.click(within(dialog).getByRole("combobox"));
    await userEvent.click(await screen.findByRole("option", { name: projectName }));
  }
  return dialog;
}

describe("the project switcher", () => {
  it("lists the back end's projects, and choosing one narrows the list to it", async () => {
    projectBackEnd(initialProjects());
    await signedIn();
    expect(callsOf("get_projects")).toEqual([{ userId: testUser.sub }]);
    const menu = await openSwitcher();
    expect(
      within(menu)
        .getAllByRole("menuitem")
        .map((item) => item.textContent),
    ).toEqual(["All Projects", "APApollo", "GEGemini", "Add project", "Manage projects"]);
    await userEvent.click(within(menu).getByRole("menuitem", { name: /Gemini/ }));
    // An entry that opens nothing gives the focus back to the switcher.
    const switcher = await trigger("Gemini");
    await waitFor(() => expect(switcher).toHaveFocus());
    await waitFor(() => expect(listProjectIds().at(-1)).toBe("p-2"));

    await userEvent.click(
      within(await openSwitcher("Gemini")).getByRole("menuitem", { name: "All Projects" }),
    );
    expect(await trigger("All Projects")).toBeInTheDocument();
    expect(ProjectStore.getState().activeProject).toBeNull();
  });

  it("without a signed-in user asks for the projects of the empty user id", async () => {
    answerCommands({ get_projects: [] });
    renderWithSession(
      <SidebarProvider>
        <ProjectSwitcher />
      </SidebarProvider>,
      null,
    );
    await trigger("All Projects");
    expect(callsOf("get_projects")).toEqual([{ userId: "" }]);
  });
});

describe("creating a project", () => {
  it("sends the page's entry, then lists the stored record under the back end's id", async () => {
    const backEnd = projectBackEnd(initialProjects());
    await signedIn();
    backEnd.hold("create_project");
    await createThroughDialog("Mercury", "First flights");

    const [args] = callsOf("create_project") as [{ request: Record<string, unknown> }];
    const sentId = args.request.id as string;
    expect(sentId).toMatch(/^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$/);
    expect(args).toEqual({
      request: { userId: testUser.sub, id: sentId, name: "Mercury", description: "First flights", tags: [] },
    });

    // Still only the page's entry: listed at once, but it cannot become the active project,
    // so no list request names an id that the back end never stores.
    let menu = await openSwitcher();
    const pending = within(menu).getByRole("menuitem", { name: /Mercury/ });
    expect(pending).toHaveAttribute("aria-disabled", "true");
    await userEvent.click(pending);
    expect(ProjectStore.getState().activeProject).toBeNull();
    await userEvent.keyboard("{Escape}");

    act(() => backEnd.release("create_project"));
    await waitFor(() => expect(callsOf("get_projects")).toHaveLength(2));
    menu = await openSwitcher();
    await waitFor(() =>
      expect(within(menu).getByRole("menuitem", { name: /Mercury/ })).not.toHaveAttribute("aria-disabled"),
    );
    await userEvent.click(within(menu).getByRole("menuitem", { name: /Mercury/ }));
    expect(ProjectStore.getState().activeProject).toMatchObject({ id: "stored-1", name: "Mercury" });
    await waitFor(() => expect(listProjectIds().at(-1)).toBe("stored-1"));
    expect(listProjectIds()).not.toContain(sentId);
  });

  it("a refused create_project takes the entry out again", async () => {
    const error = vi.spyOn(console, "error").mockImplementation(() => {});
    const backEnd = projectBackEnd(initialProjects());
    backEnd.fail("create_project");
    await signedIn();
    await createThroughDialog("Vostok");
    await waitFor(() =>
      expect(error).toHaveBeenCalledWith("Failed to create project.", "create_project refused"),
    );
    const menu = await openSwitcher();
    await waitFor(() => expect(within(menu).queryByRole("menuitem", { name: /Vostok/ })).toBeNull());
    expect(backEnd.projects.map((p) => p.name)).toEqual(["Apollo", "Gemini"]);
  });

  it.each([
    ["a click", (item: HTMLElement) => userEvent.click(item)],
    [
      "the keyboard",
      async (item: HTMLElement) => {
        item.focus();
        await userEvent.keyboard("{Enter}");
      },
    ],
  ])(
    "opened from the menu with %s, the dialog keeps the focus and every key typed at once",
    async (_, choose) => {
      const backEnd = projectBackEnd([]);
      await signedIn();
      const focused: Element[] = [];
      const record = (event: FocusEvent) => focused.push(event.target as Element);
      document.addEventListener("focusin", record);
      try {
        await choose(within(await openSwitcher()).getByRole("menuitem", { name: /Add project/ }));
        // No wait for the dialog: the keys go wherever the focus is, as a quick typist's would.
        await userEvent.keyboard("Bar project{Enter}");
        await waitFor(() => expect(backEnd.projects.map((p) => p.name)).toEqual(["Bar project"]));
      } finally {
        document.removeEventListener("focusin", record);
      }
      // The closing menu hands its focus back to the switcher only after the dialog took it; the
      // dialog's trap then takes it back with the text selected, and the next key replaces it.
      const field = focused.findIndex(
        (element) => element.getAttribute("placeholder") === "My Awesome Project",
      );
      expect(field).toBeGreaterThan(-1);
      expect(focused.slice(field + 1)).not.toContain(screen.getByRole("button", { name: "All Projects" }));
    },
  );

  it("keeps the dialog open with the schema's message for an empty name", async () => {
    projectBackEnd([]);
    await signedIn();
    await userEvent.click(within(await openSwitcher()).getByRole("menuitem", { name: /Add project/ }));
    const dialog = await screen.findByRole("dialog", { name: /Create New Project/ });
    await userEvent.click(within(dialog).getByRole("button", { name: "Create Project" }));
    expect(await within(dialog).findByText("Project name is required")).toBeInTheDocument();
    expect(callsOf("create_project")).toEqual([]);
  });
});

describe("managing projects", () => {
  it("shows the alert without projects, and the placeholder and no form under All Projects", async () => {
    const backEnd = projectBackEnd([]);
    await signedIn();
    let dialog = await manage(null);
    expect(within(dialog).getByText("No projects to manage")).toBeInTheDocument();
    expect(
      within(dialog).getByText("You must create at least one project to manage your projects"),
    ).toBeInTheDocument();
    await userEvent.keyboard("{Escape}");
    expect(ModalStore.getState().modals).toEqual([]);

    backEnd.projects.push(stored("p-9", "Skylab"));
    await createThroughDialog("Artemis");
    await waitFor(() => expect(callsOf("get_projects").length).toBeGreaterThan(1));
    dialog = await manage(null);
    expect(within(dialog).getByRole("combobox")).toHaveTextContent("Choose a project to manage");
    expect(within(dialog).queryByRole("form", { name: "Project management form" })).toBeNull();
  });

  it("renames with the whole record and userId twice; Update Project waits for a change", async () => {
    projectBackEnd(initialProjects());
    await signedIn();
    const dialog = await manage("Apollo");
    expect(ProjectStore.getState().activeProject).toMatchObject({ id: "p-1" });
    const form = within(dialog).getByRole("form", { name: "Project management form" });
    const update = within(form).getByRole("button", { name: "Update Project" });
    expect(update).toBeDisabled();
    const name = within(form).getByLabelText("Project Name");
    await userEvent.clear(name);
    await userEvent.type(name, "Apollo 11");
    await waitFor(() => expect(update).toBeEnabled());
    await userEvent.click(update);

    await waitFor(() => expect(callsOf("update_project")).toHaveLength(1));
    expect(callsOf("update_project")[0]).toEqual({
      userId: testUser.sub,
      request: {
        userId: testUser.sub,
        id: "p-1",
        name: "Apollo 11",
        description: "Moon",
        tags: ["space"],
        createdAt: 1700000000,
        updatedAt: 1700000000,
      },
    });
    expect(await screen.findByText("Project updated successfully!")).toBeInTheDocument();
    const menu = await openSwitcher("Apollo");
    expect(within(menu).getByRole("menuitem", { name: /Apollo 11/ })).toBeInTheDocument();
  });

  it("a refused rename brings the old name back", async () => {
    vi.spyOn(console, "error").mockImplementation(() => {});
    const backEnd = projectBackEnd(initialProjects());
    backEnd.fail("update_project");
    await signedIn();
    const dialog = await manage("Gemini");
    const name = within(dialog).getByLabelText("Project Name");
    await userEvent.clear(name);
    await userEvent.type(name, "Gemini X");
    await userEvent.click(within(dialog).getByRole("button", { name: "Update Project" }));
    await waitFor(() => expect(callsOf("update_project")).toHaveLength(1));
    const menu = await openSwitcher("Gemini");
    await waitFor(() =>
      expect(within(menu).getByRole("menuitem", { name: /^GE\s*Gemini$/ })).toBeInTheDocument(),
    );
    expect(within(menu).queryByRole("menuitem", { name: /Gemini X/ })).toBeNull();
  });

  async function deleteThroughDialog(projectName: string) {
    const dialog = await manage(projectName);
    await userEvent.click(within(dialog).getByRole("button", { name: "Delete Project" }));
    const confirm = await screen.findByRole("alertdialog", { name: `Delete "${projectName}"?` });
    expect(confirm).toHaveTextContent("Knowledge items themselves will not be deleted.");
    await userEvent.click(within(confirm).getByRole("button", { name: "Delete Project" }));
    await waitFor(() => expect(screen.queryByRole("dialog")).toBeNull());
  }

  it("deleting the active project sends only its id and returns the list to All Projects", async () => {
    const backEnd = projectBackEnd(initialProjects());
    await signedIn();
    await deleteThroughDialog("Apollo");
    expect(callsOf("delete_project")).toEqual([{ userId: testUser.sub, request: { id: "p-1" } }]);
    expect(ProjectStore.getState().activeProject).toBeNull();
    expect(await trigger("All Projects")).toBeInTheDocument();
    await waitFor(() => expect(listProjectIds().at(-1)).toBe(""));
    await waitFor(() => expect(backEnd.projects.map((p) => p.id)).toEqual(["p-2"]));
    const menu = await openSwitcher();
    await waitFor(() => expect(within(menu).queryByRole("menuitem", { name: /Apollo/ })).toBeNull());
  });

  it("a refused delete brings the project back, and with it the active project", async () => {
    const error = vi.spyOn(console, "error").mockImplementation(() => {});
    const backEnd = projectBackEnd(initialProjects());
    backEnd.fail("delete_project");
    await signedIn();
    await deleteThroughDialog("Gemini");
    await waitFor(() =>
      expect(error).toHaveBeenCalledWith("Failed to delete project.", "delete_project refused"),
    );
    await waitFor(() => expect(ProjectStore.getState().activeProject).toMatchObject({ id: "p-2" }));
    const menu = await openSwitcher("Gemini");
    expect(within(menu).getByRole("menuitem", { name: /^GE\s*Gemini$/ })).toBeInTheDocument();
  });
});
