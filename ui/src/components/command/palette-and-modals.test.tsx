import { act, fireEvent, screen, waitFor, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import {
  answerCommands,
  invokeMock,
  probe,
  renderApp,
  renderWithSession,
  signedInBackEnd,
} from "@/test/app-harness";
import { ModalHost } from "@/components/modal-host";
import {
  CONFIRM_ACTION,
  CREATE_PROJECT,
  ModalStore,
  SETTINGS,
  createProjectModal,
} from "@/stores/modal-store";

vi.mock("@/lib/ipc", () => ({ invoke: vi.fn() }));

beforeEach(() => {
  ModalStore.setState({ modals: [] });
  invokeMock().mockReset();
  vi.spyOn(console, "log").mockImplementation(() => {});
  answerCommands(signedInBackEnd());
});
afterEach(() => vi.restoreAllMocks());

async function signedIn() {
  renderApp("/");
  await screen.findByText("Knowledge Hub");
}
const palette = () => screen.queryByRole("dialog");

describe("command palette", () => {
  it("mod+k opens it; typing filters; Enter opens the create page and closes it", async () => {
    await signedIn();
    expect(palette()).toBeNull();
    await userEvent.keyboard("{Control>}k{/Control}");
    expect(palette()).toBeInTheDocument();
    expect(within(palette()!).getByText("Create New")).toBeInTheDocument();
    expect(screen.getAllByRole("option")).toHaveLength(7);

    await userEvent.type(screen.getByPlaceholderText("Type a command or search..."), "link");
    expect(screen.getAllByRole("option").map((o) => o.textContent)).toEqual(["LinkCtrl+Shift+L"]);
    await userEvent.keyboard("{Enter}");
    await waitFor(() => expect(probe.path).toBe("/items/link/create"));
    expect(palette()).toBeNull();
  });

  it("carries its hidden title and description only while open, inside the dialog", async () => {
    await signedIn();
    expect(document.body).not.toHaveTextContent("Command Palette");
    expect(document.body).not.toHaveTextContent("Search for a command to run...");
    await userEvent.keyboard("{Control>}k{/Control}");
    expect(screen.getByRole("dialog", { name: "Command Palette" })).toHaveAccessibleDescription(
      "Search for a command to run...",
    );
  });

  it("shows No results found. and hides the group when nothing matches", async () => {
    await signedIn();
    await userEvent.keyboard("{Control>}k{/Control}");
    await userEvent.type(screen.getByPlaceholderText("Type a command or search..."), "zzzz");
    expect(screen.getByText("No results found.")).toBeInTheDocument();
    expect(within(palette()!).queryByText("Create New")).not.toBeVisible();
  });

  it("ignores mod+k in its own input, and Escape there closes it", async () => {
    await signedIn();
    await userEvent.keyboard("{Control>}k{/Control}");
    const input = screen.getByPlaceholderText("Type a command or search...");
    expect(input).toHaveFocus();
    await userEvent.keyboard("{Control>}k{/Control}");
    expect(palette()).toBeInTheDocument();
    await userEvent.keyboard("{Escape}");
    expect(palette()).toBeNull();
  });

  it.each([
    ["r", "/items/runbook/create"],
    ["t", "/items/note/create"],
    ["g", "/items/design/create"],
    ["o", "/items/openapi/create"],
  ])("mod+shift+%s goes to %s without opening the palette", async (letter, path) => {
    await signedIn();
    await userEvent.keyboard(`{Control>}{Shift>}${letter}{/Shift}{/Control}`);
    await waitFor(() => expect(probe.path).toBe(path));
    expect(palette()).toBeNull();
  });

  it.each([
    ["Mozilla/5.0 (X11; Linux x86_64)", "Ctrl+Shift+C"],
    ["Mozilla/5.0 (Macintosh; Intel Mac OS X 14_0)", "⌘⇧C"],
  ])("under %s labels the shortcuts like %s", async (agent, label) => {
    vi.spyOn(navigator, "userAgent", "get").mockReturnValue(agent);
    await signedIn();
    await userEvent.keyboard("{Control>}k{/Control}");
    const option = screen.getByRole("option", { name: /Code Snippet/ });
    expect(option).toHaveTextContent(`Code Snippet${label}`);
  });
});

describe("ModalHost", () => {
  // The project dialogs read the session and the query cache.
  const hostWith = () => renderWithSession(<ModalHost>page</ModalHost>);

  it("Escape closes every open modal, also those that render nothing", () => {
    hostWith();
    act(() => {
      ModalStore.getState().open(createProjectModal());
      ModalStore.getState().open({ name: SETTINGS });
      ModalStore.getState().open({ name: CONFIRM_ACTION, props: { x: 1 } });
    });
    expect(ModalStore.getState().isOpen(SETTINGS)).toBe(true);
    expect(ModalStore.getState().isOpen(CONFIRM_ACTION)).toBe(true);
    act(() => void fireEvent.keyDown(window, { key: "Escape" }));
    expect(ModalStore.getState().modals).toEqual([]);
  });

  it("ids made in the same millisecond collide, so closeById removes both", () => {
    vi.spyOn(Date, "now").mockReturnValue(42);
    const { open, closeById } = ModalStore.getState();
    open({ name: CREATE_PROJECT });
    open({ name: CREATE_PROJECT });
    open({ name: SETTINGS, id: "mine" });
    expect(ModalStore.getState().modals.map((m) => m.id)).toEqual([
      "CreateProject-42",
      "CreateProject-42",
      "mine",
    ]);
    closeById("CreateProject-42");
    expect(ModalStore.getState().modals.map((m) => m.id)).toEqual(["mine"]);
    ModalStore.getState().close();
    expect(ModalStore.getState().modals).toEqual([]);
  });

  it("warns about an unregistered name and keeps its entry; unmounting closes all", () => {
    const warn = vi.spyOn(console, "warn").mockImplementation(() => {});
    const { unmount } = hostWith();
    act(() => ModalStore.getState().open({ name: "Nope" }));
    expect(warn).toHaveBeenCalledWith('Modal component for "Nope" not found');
    expect(screen.getByText("page")).toBeInTheDocument();
    expect(ModalStore.getState().isOpen("Nope")).toBe(true);
    unmount();
    expect(ModalStore.getState().modals).toEqual([]);
  });
});
