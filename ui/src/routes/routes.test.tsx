import { act, screen, waitFor } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { beforeEach, describe, expect, it, vi } from "vitest";
import { toast } from "sonner";
import { answerCommands, invokeMock, probe, renderApp, renderSignedIn } from "@/test/app-harness";
import { KnowledgeItemType } from "@/models/knowledge-item-type";
import {
  accountPath,
  createItemPath,
  editItemPath,
  homePath,
  itemsPath,
  settingsPath,
  viewItemPath,
} from "@/lib/paths";

vi.mock("@/lib/ipc", () => ({ invoke: vi.fn() }));

// The account page can be made to throw while rendering.
const failing = vi.hoisted(() => ({ account: false }));
vi.mock("@/pages/route-pages", async (importOriginal) => {
  const real = await importOriginal<typeof import("@/pages/route-pages")>();
  return {
    ...real,
    AccountPage: () => {
      if (failing.account) throw new Error("account exploded");
      return real.AccountPage();
    },
  };
});

vi.mock("sonner", async (importOriginal) => {
  const real = await importOriginal<typeof import("sonner")>();
  return { ...real, toast: { ...real.toast, error: vi.fn() } };
});

const headerTrigger = () => document.querySelector('[data-slot="sidebar-trigger"]');

beforeEach(() => {
  failing.account = false;
  invokeMock().mockReset();
  vi.spyOn(console, "log").mockImplementation(() => {});
  vi.spyOn(console, "error").mockImplementation(() => {});
});

async function signedInAt(path: string) {
  renderSignedIn({ get_knowledge_item_with_file: null });
  await screen.findByText("Knowledge Hub");
  act(() => void probe.navigate(path));
}

describe("path helpers", () => {
  it.each([
    [homePath(), "/"],
    [itemsPath(), "/items"],
    [itemsPath(KnowledgeItemType.CodeSnippet), "/items/code-snippet"],
    [createItemPath(KnowledgeItemType.GitHubRepo), "/items/github-repo/create"],
    [viewItemPath(KnowledgeItemType.Note, "abc"), "/items/note/abc"],
    [editItemPath(KnowledgeItemType.OpenApi, "abc"), "/items/openapi/abc/edit"],
    [accountPath(), "/account"],
    [settingsPath(), "/settings"],
  ])("%s is %s", (path, expected) => expect(path).toBe(expected));
});

describe("route table when signed in", () => {
  it.each([
    ["/items/code-snippet/create", "Create Code Snippet"],
    ["/items/code-snippet/abc", "Error Loading Knowledge Item"],
    ["/items/code-snippet/abc/edit", "Edit Code Snippet"],
    ["/items", "Knowledge Hub"],
    ["/items/note", "Note"],
    ["/account", "Account"],
    ["/settings", "Settings"],
  ])("%s shows the %s screen inside the layout", async (path, heading) => {
    await signedInAt(path);
    expect(await screen.findByRole("heading", { name: heading })).toBeInTheDocument();
    expect(headerTrigger()).toBeInTheDocument();
  });

  it.each(["/nothing-here", "/login/anything"])(
    "%s shows the not-found page inside the layout",
    async (path) => {
      await signedInAt(path);
      expect(await screen.findByText("Page Not Found")).toBeInTheDocument();
      expect(screen.getByText("404")).toBeInTheDocument();
      expect(
        screen.getByText("The page you're looking for doesn't exist or has been moved."),
      ).toBeInTheDocument();
      expect(headerTrigger()).toBeInTheDocument();
    },
  );

  it("the not-found page steps back and goes home", async () => {
    await signedInAt("/account");
    act(() => void probe.navigate("/nothing-here"));
    await userEvent.click(await screen.findByRole("button", { name: "Go Back" }));
    await waitFor(() => expect(probe.path).toBe("/account"));
    act(() => void probe.navigate("/nothing-here"));
    await userEvent.click(await screen.findByRole("link", { name: "Go to Home" }));
    await waitFor(() => expect(probe.path).toBe("/"));
  });

  it("shows the spinner instead of the layout while a logout is pending", async () => {
    let finish: (v: null) => void = () => {};
    renderSignedIn({ logout: () => new Promise((r) => (finish = r)) });
    await userEvent.click(await screen.findByRole("button", { name: "User menu for Ada Lovelace" }));
    await userEvent.click(await screen.findByRole("menuitem", { name: /log out/i }));
    expect(await screen.findByRole("status")).toHaveTextContent("Loading...");
    expect(headerTrigger()).toBeNull();
    act(() => finish(null));
    expect(await screen.findByText("Welcome Back")).toBeInTheDocument();
    expect(probe.path).toBe("/login");
  });
});

describe("route guard when signed out", () => {
  it.each(["/nothing-here", "/items/note/abc", "/login/x"])("%s leads to /login", async (path) => {
    answerCommands({}, { refresh_access_token: "Refresh token not found" });
    renderApp(path);
    expect(await screen.findByText("Welcome Back")).toBeInTheDocument();
    expect(probe.path).toBe("/login");
  });
});

describe("application error boundary", () => {
  it("shows the error screen and toast, and recovers through either button", async () => {
    failing.account = true;
    await signedInAt("/account");

    expect(await screen.findByText("Something went wrong")).toBeInTheDocument();
    expect(
      screen.getByText(
        "We encountered an unexpected error. You can try reloading the page or going back to the home page.",
      ),
    ).toBeInTheDocument();
    expect(screen.getByText("Error: account exploded")).toBeInTheDocument();
    expect(console.error).toHaveBeenCalledWith(
      "Caught an error:",
      expect.objectContaining({ message: "account exploded" }),
      expect.anything(),
    );

    expect(toast.error).toHaveBeenCalledWith("An unexpected error occurred", {
      description: "Our team has been notified and we're working on a fix.",
    });

    // The session lives inside the boundary, so a reset mounts it anew: the silent restore
    // runs again and, as after every restore, the user lands on "/".
    await userEvent.click(screen.getByRole("button", { name: "Try Again" }));
    expect(await screen.findByText("Knowledge Hub")).toBeInTheDocument();
    expect(invokeMock().mock.calls.filter(([c]) => c === "refresh_access_token")).toHaveLength(2);

    act(() => void probe.navigate("/account"));
    expect(await screen.findByText("Something went wrong")).toBeInTheDocument();
    await userEvent.click(screen.getByRole("button", { name: "Go to Home" }));
    expect(await screen.findByText("Knowledge Hub")).toBeInTheDocument();
    expect(probe.path).toBe("/");
  });
});
