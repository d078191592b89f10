import { act, fireEvent, render, screen, waitFor, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { beforeEach, describe, expect, it, vi } from "vitest";
import { freshStart, renderSignedIn } from "@/test/app-harness";
import { UiStore } from "@/stores/ui-store";
import { Logo } from "./logo";

vi.mock("@/lib/ipc", () => ({ invoke: vi.fn() }));

beforeEach(freshStart);

const left = () => document.querySelector('[data-slot="sidebar"][data-side="left"]')!;
const right = () => document.querySelector('[data-slot="sidebar"][data-side="right"]')!;
const contextBox = () => screen.getByTestId("context-sidebar");
const ctrlB = () => act(() => void fireEvent.keyDown(window, { key: "b", ctrlKey: true }));

async function signedIn() {
  renderSignedIn();
  await screen.findByText("Knowledge Hub");
}

describe("AppLayout", () => {
  it("starts with the left sidebar expanded, the context sidebar closed on Assistant", async () => {
    await signedIn();
    expect(left()).toHaveAttribute("data-state", "expanded");
    expect(right()).toHaveAttribute("data-state", "collapsed");
    expect(contextBox()).toHaveAttribute("data-collapsed", "true");
    expect(screen.getByRole("tab", { name: "Assistant" })).toHaveAttribute("aria-selected", "true");
    expect(screen.getByRole("link", { name: "Go to home page" })).toHaveTextContent("Quillmark");
  });

  it("one Ctrl+B collapses the left sidebar and opens the context sidebar; the next undoes both", async () => {
    await signedIn();
    ctrlB();
    expect(left()).toHaveAttribute("data-state", "collapsed");
    expect(left()).toHaveAttribute("data-collapsible", "icon");
    expect(right()).toHaveAttribute("data-state", "expanded");
    expect(UiStore.getState().isContextSidebarCollapsed).toBe(false);
    ctrlB();
    expect(left()).toHaveAttribute("data-state", "expanded");
    expect(UiStore.getState().isContextSidebarCollapsed).toBe(true);
  });

  it("the header trigger toggles only the left sidebar", async () => {
    await signedIn();
    await userEvent.click(document.querySelector('[data-slot="sidebar-trigger"]')!);
    expect(left()).toHaveAttribute("data-state", "collapsed");
    expect(UiStore.getState().isContextSidebarCollapsed).toBe(true);
  });

  it("keeps the chosen tab while the context sidebar closes and opens again", async () => {
    await signedIn();
    ctrlB();
    await userEvent.click(screen.getByRole("tab", { name: "History" }));
    expect(UiStore.getState().activeContextTab).toBe("history");
    const footer = within(contextBox()).getByRole("button", { name: "Clear History" });
    await userEvent.click(footer);
    ctrlB();
    ctrlB();
    expect(screen.getByRole("tab", { name: "History" })).toHaveAttribute("aria-selected", "true");
  });
});

// The window's width for the media queries the layout asks (jsdom has no layout of its own).
function windowOfWidth(width: number) {
  vi.spyOn(window, "innerWidth", "get").mockReturnValue(width);
  vi.spyOn(window, "matchMedia").mockImplementation((query: string) => {
    const [, bound, unit] = /\(width < ([\d.]+)(rem|px)\)|\(max-width: ([\d.]+)px\)/.exec(query) ?? [];
    const max = /max-width: ([\d.]+)px/.exec(query);
    const matches = max ? width <= Number(max[1]) : width < Number(bound) * (unit === "rem" ? 16 : 1);
    return {
      matches,
      media: query,
      addEventListener: () => {},
      removeEventListener: () => {},
    } as unknown as MediaQueryList;
  });
}

const contextOpen = () => !UiStore.getState().isContextSidebarCollapsed;

describe("the context sidebar lying over the page", () => {
  it("at 800 pixels closes with Escape and with a press on the page, not with one inside it", async () => {
    windowOfWidth(800);
    await signedIn();
    ctrlB();
    expect(right().closest("[data-overlay]")).toHaveAttribute("data-overlay", "true");
    await userEvent.click(screen.getByRole("tab", { name: "History" }));
    expect(contextOpen()).toBe(true);
    await userEvent.keyboard("{Escape}");
    expect(contextOpen()).toBe(false);
    // Escape closed the context sidebar alone.
    expect(left()).toHaveAttribute("data-state", "collapsed");

    // Opened again, now beside the expanded left sidebar.
    ctrlB();
    expect(left()).toHaveAttribute("data-state", "expanded");
    expect(contextOpen()).toBe(true);
    await userEvent.click(screen.getByText("Knowledge Hub"));
    expect(contextOpen()).toBe(false);
  });

  it("a menu opened inside it closes first on Escape, and a press in that menu keeps the sidebar", async () => {
    windowOfWidth(800);
    await signedIn();
    ctrlB();
    await userEvent.click(within(contextBox()).getByRole("button", { name: /GPT-4o/ }));
    await userEvent.keyboard("{Escape}");
    await waitFor(() => expect(screen.queryByRole("menu")).toBeNull());
    expect(contextOpen()).toBe(true);

    await userEvent.click(within(contextBox()).getByRole("button", { name: /GPT-4o/ }));
    await userEvent.click(await screen.findByRole("menuitem", { name: /Claude 3/ }));
    expect(within(contextBox()).getByRole("button", { name: /Claude 3/ })).toBeInTheDocument();
    expect(contextOpen()).toBe(true);
  });

  it("beside the page (1280 pixels) stays open on Escape and on a press on the page", async () => {
    windowOfWidth(1280);
    await signedIn();
    ctrlB();
    expect(right().closest("[data-overlay]")).toHaveAttribute("data-overlay", "false");
    await userEvent.keyboard("{Escape}");
    await userEvent.click(screen.getByText("Knowledge Hub"));
    expect(contextOpen()).toBe(true);
  });
});

describe("UiStore", () => {
  it.each([
    [undefined, false, true],
    [undefined, true, false],
    [true, true, true],
    [false, false, false],
  ])("toggleCreateModal(%s) from %s gives %s", (arg, from, to) => {
    UiStore.setState({ isCreateModalOpen: from });
    UiStore.getState().toggleCreateModal(arg);
    expect(UiStore.getState().isCreateModalOpen).toBe(to);
  });
});

describe("Logo", () => {
  it.each([
    [{}, "DIV", "Quillmark"],
    [{ element: "h1" as const, primaryText: "A", secondaryText: "B" }, "H1", "AB"],
  ])("with %j wraps the two halves in %s", (props, tag, text) => {
    const { container } = render(<Logo {...props} />);
    expect(container.firstElementChild!.tagName).toBe(tag);
    expect(container.firstElementChild).toHaveClass("font-semibold");
    expect(container).toHaveTextContent(text);
  });

  it("as child renders only the two spans, not the children", () => {
    const { container } = render(
      <Logo asChild>
        <a href="/">child</a>
      </Logo>,
    );
    expect(Array.from(container.children).map((c) => c.textContent)).toEqual(["Quill", "mark"]);
  });
});
