import { act, screen, waitFor, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import {
  mockAllIsIntersecting,
  resetIntersectionMocking,
  setupIntersectionMocking,
} from "react-intersection-observer/test-utils";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { ProjectStore } from "@/stores/project-store";
import { UiStore } from "@/stores/ui-store";
import { callsOf, freshStart, probe, renderSignedIn, testUser } from "@/test/app-harness";
import { itemWithFile } from "@/test/items";

vi.mock("@/lib/ipc", () => ({ invoke: vi.fn() }));

const kinds = ["note", "codeSnippet", "link"] as const;

const item = (i: number, kind: string = kinds[i % kinds.length]) =>
  itemWithFile({
    id: `item-${i}`,
    knowledgeItemType: kind,
    title: `Item ${i}`,
    createdAt: 1700000000 + i,
    updatedAt: 1700000000 + i,
  }).knowledgeItem;

/** `count` items served by limit and offset, whatever the filters. */
const pagedItems = (count: number) => (args: Record<string, unknown>) =>
  Array.from({ length: count }, (_, i) => item(i)).slice(
    args.offset as number,
    (args.offset as number) + (args.limit as number),
  );

type ListArgs = { userId: string; limit: number; offset: number; filters: Record<string, unknown> };
const listCalls = () => callsOf("get_knowledge_items") as ListArgs[];
const lastFilters = () => listCalls().at(-1)?.filters;
const entries = () => within(screen.getByTestId("knowledge-item-list")).getAllByRole("button");

const browseFilters = { knowledgeItemType: null, projectId: "", sortOrder: "recent", filterType: "all" };

beforeEach(() => {
  freshStart();
  ProjectStore.setState({ activeProject: null });
  setupIntersectionMocking(vi.fn);
});
afterEach(() => resetIntersectionMocking());

describe("the sidebar list", () => {
  it.each([
    [45, [0, 20, 40, 60]],
    [40, [0, 20, 40]],
    [0, [0]],
  ])("with %i items pages at offsets %j as the end scrolls into view", async (count, offsets) => {
    renderSignedIn({ get_knowledge_items: pagedItems(count) });
    await waitFor(() => expect(listCalls()).toHaveLength(1));
    if (count > 0) {
      await waitFor(() => expect(entries()).toHaveLength(20));
      expect(listCalls()).toHaveLength(1);
      // The end of the list in view: pages follow until one comes back empty.
      await waitFor(() => {
        act(() => mockAllIsIntersecting(true));
        expect(screen.queryByTestId("list-sentinel")).toBeNull();
      });
      expect(entries()).toHaveLength(count);
    } else {
      await waitFor(() => expect(screen.queryByLabelText("Loading knowledge items")).toBeNull());
      expect(screen.queryByTestId("knowledge-item-list")).toBeNull();
    }
    expect(listCalls()).toEqual(
      offsets.map((offset) => ({ userId: testUser.sub, limit: 20, offset, filters: browseFilters })),
    );
  });

  it("asks for one page per time the end comes into view, not again once the new rows push it out", async () => {
    renderSignedIn({ get_knowledge_items: pagedItems(45) });
    await waitFor(() => expect(entries()).toHaveLength(20));
    act(() => mockAllIsIntersecting(true));
    await waitFor(() => expect(entries()).toHaveLength(40));
    // The observer has not yet reported on the sentinel under the new rows; then it is out of view.
    expect(listCalls().map((call) => call.offset)).toEqual([0, 20]);
    act(() => mockAllIsIntersecting(false));
    expect(listCalls().map((call) => call.offset)).toEqual([0, 20]);
    act(() => mockAllIsIntersecting(true));
    await waitFor(() => expect(entries()).toHaveLength(45));
    expect(listCalls().map((call) => call.offset)).toEqual([0, 20, 40]);
  });

  it("shows five skeleton rows while the first page loads, then the items by kind and title", async () => {
    let answer: (items: unknown[]) => void = () => {};
    renderSignedIn({ get_knowledge_items: () => new Promise((resolve) => (answer = resolve)) });
    const loading = await screen.findByLabelText("Loading knowledge items");
    expect(loading.querySelectorAll('[data-sidebar="menu-skeleton"]')).toHaveLength(5);
    act(() => answer([item(0, "note"), item(1, "design")]));
    await waitFor(() => expect(entries().map((entry) => entry.textContent)).toEqual(["Item 0", "Item 1"]));
    expect(within(entries()[1]).getByTestId("item-type-icon").firstElementChild).toHaveClass(
      "lucide-pen-tool",
    );
  });

  it("shows the alert when the list cannot be loaded", async () => {
    vi.spyOn(console, "error").mockImplementation(() => {});
    renderSignedIn({}, { get_knowledge_items: "Failed to find many KnowledgeItems." });
    expect(await screen.findByText("Failed to load knowledge items")).toBeInTheDocument();
  });

  it("opens the chosen item and marks it; hovering counts only until one is chosen", async () => {
    renderSignedIn({ get_knowledge_items: pagedItems(3) });
    await waitFor(() => expect(entries()).toHaveLength(3));
    await userEvent.hover(entries()[1]);
    expect(UiStore.getState().hoveredKnowledgeItem?.id).toBe("item-1");
    await userEvent.unhover(entries()[1]);
    expect(UiStore.getState().hoveredKnowledgeItem).toBeNull();

    await userEvent.click(entries()[1]);
    expect(probe.path).toBe("/items/code-snippet/item-1");
    expect(UiStore.getState().selectedKnowledgeItem?.id).toBe("item-1");
    expect(entries()[1]).toHaveAttribute("data-active", "true");
    expect(console.log).toHaveBeenCalledWith("Navigation details:", {
      type: "codeSnippet",
      id: "item-1",
      path: "/items/code-snippet/item-1",
      pattern: "/items/:item-type/:id",
    });
    // The pointer came to the entry before the click; once it is chosen, hovering is ignored.
    await userEvent.hover(entries()[2]);
    await userEvent.unhover(entries()[2]);
    expect(UiStore.getState().hoveredKnowledgeItem?.id).toBe("item-1");
  });
});

describe("the filters of the list request", () => {
  async function choose(select: "Sort" | "Filter", option: string) {
    await userEvent.click(screen.getByRole("combobox", { name: select }));
    await userEvent.click(await screen.findByRole("option", { name: option }));
  }

  async function openPanel() {
    renderSignedIn({ get_knowledge_items: [] });
    await waitFor(() => expect(listCalls()).toHaveLength(1));
    await userEvent.click(screen.getByRole("button", { name: /Filters & Sort/ }));
  }

  it.each([
    ["Favourites", { filterType: "starred", isFavourite: true }],
    ["Last 7 Days", { filterType: "week" }],
    ["Last 30 Days", { filterType: "month" }],
    ["Last 90 Days", { filterType: "quarter" }],
  ])("%s sends %j", async (option, expected) => {
    await openPanel();
    await choose("Filter", option);
    await waitFor(() => expect(lastFilters()).toEqual({ ...browseFilters, ...expected }));
    await choose("Filter", "All Items");
    await waitFor(() => expect(lastFilters()).toEqual(browseFilters));
  });

  it.each([
    ["Oldest First", "oldest"],
    ["Recently Updated", "updated"],
    ["A-Z", "alphabetical"],
    ["Z-A", "alphabetical-desc"],
  ])("the sort %s sends %s", async (option, sortOrder) => {
    await openPanel();
    await choose("Sort", option);
    await waitFor(() => expect(lastFilters()).toEqual({ ...browseFilters, sortOrder }));
  });

  it("adds each tag once, case by case, counts them, and Clear all filters resets the sort too", async () => {
    await openPanel();
    const field = screen.getByPlaceholderText("Add tags (press Enter)");
    for (const tag of ["api", " api ", "API", "   "]) await userEvent.type(field, `${tag}{Enter}`);
    expect(field).toHaveValue("");
    await waitFor(() => expect(lastFilters()).toEqual({ ...browseFilters, tags: ["api", "API"] }));
    const trigger = screen.getByRole("button", { name: /Filters & Sort/ });
    expect(trigger).toHaveTextContent(/Filters & Sort2$/);

    await userEvent.click(screen.getByRole("button", { name: "Remove tag API" }));
    await choose("Sort", "Z-A");
    expect(trigger).toHaveTextContent(/Filters & Sort1$/);
    await waitFor(() =>
      expect(lastFilters()).toEqual({ ...browseFilters, sortOrder: "alphabetical-desc", tags: ["api"] }),
    );

    await userEvent.type(field, "half-typed");
    await userEvent.click(screen.getByRole("button", { name: "Clear all filters" }));
    await waitFor(() => expect(lastFilters()).toEqual(browseFilters));
    expect(field).toHaveValue("");
    expect(screen.getByRole("combobox", { name: "Sort" })).toHaveTextContent("Sort: Recently Created");
    expect(screen.queryByRole("button", { name: "Clear all filters" })).toBeNull();
  });

  it("a kind of the hub navigation narrows the list; the hub entry asks for every kind", async () => {
    renderSignedIn({ get_knowledge_items: [] });
    await waitFor(() => expect(listCalls()).toHaveLength(1));
    await userEvent.click(screen.getByRole("button", { name: "Notes" }));
    expect(probe.path).toBe("/items/note");
    await waitFor(() => expect(lastFilters()).toEqual({ ...browseFilters, knowledgeItemType: "note" }));
    expect(screen.getByRole("button", { name: "Notes" })).toHaveAttribute("data-active", "true");

    await userEvent.click(screen.getByRole("button", { name: "OpenAPI Specifications" }));
    expect(probe.path).toBe("/items/openapi");
    await waitFor(() => expect(lastFilters()).toMatchObject({ knowledgeItemType: "openapi" }));

    await userEvent.click(screen.getByRole("button", { name: "Knowledge Hub" }));
    expect(probe.path).toBe("/");
    expect(UiStore.getState().activeKnowledgeItemType).toBeNull();
    expect(lastFilters()).toEqual(browseFilters);
    expect(screen.getByRole("button", { name: "Knowledge Hub" })).toHaveAttribute("data-active", "true");
  });

  it("offers the seven content kinds after the hub, and no GitHub repositories", async () => {
    renderSignedIn();
    const rail = await screen.findByTestId("icon-rail");
    await waitFor(() => expect(within(rail).getAllByRole("button").length).toBeGreaterThan(8));
    expect(
      within(rail)
        .getAllByRole("button")
        .map((button) => button.getAttribute("aria-label"))
        .slice(0, 8),
    ).toEqual([
      "Knowledge Hub",
      "Code Snippets",
      "Documentation",
      "Runbooks",
      "Links",
      "Designs",
      "OpenAPI Specifications",
      "Notes",
    ]);
  });
});

describe("the search bar", () => {
  const field = () => screen.getByRole("textbox", { name: "Search" });
  const header = () => screen.getByText(/results? for "/);

  async function signedInSearch() {
    renderSignedIn({ get_knowledge_items: pagedItems(2) });
    await waitFor(() => expect(entries()).toHaveLength(2));
  }

  it("typing switches to search mode; emptying the text keeps it; Escape and Browse all items go back", async () => {
    await signedInSearch();
    await userEvent.type(field(), "a");
    expect(header()).toHaveTextContent('0 results for "a"');
    expect(screen.getByText("No results found")).toBeInTheDocument();
    expect(screen.queryByTestId("knowledge-item-list")).toBeNull();

    await userEvent.type(field(), "{Backspace}");
    expect(header()).toHaveTextContent('0 results for ""');

    await userEvent.type(field(), "b{Escape}");
    expect(field()).toHaveValue("");
    expect(field()).not.toHaveFocus();
    await waitFor(() => expect(entries()).toHaveLength(2));

    await userEvent.type(field(), "c");
    await userEvent.click(screen.getByRole("button", { name: "Browse all items" }));
    expect(field()).toHaveValue("");
    await waitFor(() => expect(entries()).toHaveLength(2));

    await userEvent.type(field(), "d");
    await userEvent.click(screen.getByRole("button", { name: "browse all items" }));
    await waitFor(() => expect(entries()).toHaveLength(2));

    await userEvent.type(field(), "e");
    await userEvent.click(screen.getByRole("button", { name: "Clear search" }));
    expect(field()).toHaveValue("");
    expect(field()).toHaveFocus();
    await waitFor(() => expect(entries()).toHaveLength(2));
  });

  it("narrows the list to the items whose title, description or tags hold the text, in any case", async () => {
    const found = [
      { ...item(0, "note"), title: "Deploy guide" },
      { ...item(1, "link"), title: "Other", description: "How to DEPLOY" },
      { ...item(2, "runbook"), title: "Tagged", tags: ["deployment"] },
    ];
    renderSignedIn({ get_knowledge_items: [...found, { ...item(3), title: "Unrelated" }] });
    await waitFor(() => expect(entries()).toHaveLength(4));
    await userEvent.type(field(), "dePloy");
    expect(header()).toHaveTextContent('3 results for "dePloy"');
    const results = screen.getAllByRole("button", { name: /Deploy guide|Other|Tagged/ });
    expect(results.map((result) => result.textContent)).toEqual(["Deploy guide", "Other", "Tagged"]);
    await userEvent.click(results[2]);
    expect(probe.path).toBe("/items/runbook/item-2");
    expect(UiStore.getState().selectedKnowledgeItem?.id).toBe("item-2");
  });

  it("reads on through the pages while the end of the results is in view", async () => {
    renderSignedIn({ get_knowledge_items: pagedItems(45) });
    await waitFor(() => expect(entries()).toHaveLength(20));
    await userEvent.type(field(), "item 44");
    expect(header()).toHaveTextContent('0 results for "item 44"');
    // The end stays in view while nothing matches, so page after page is read.
    await waitFor(() => {
      act(() => mockAllIsIntersecting(true));
      expect(screen.queryByTestId("search-sentinel")).toBeNull();
    });
    expect(header()).toHaveTextContent('1 result for "item 44"');
    // The first page is read again as the search takes over the list's query.
    expect(listCalls().map((call) => call.offset)).toEqual([0, 0, 20, 40, 60]);
  });

  it("remembers the last five searches, newest first, without repeats", async () => {
    await signedInSearch();
    for (const query of ["x", "y", "  x  ", "   "]) {
      await userEvent.clear(field());
      await userEvent.type(field(), `${query}{Enter}`);
    }
    expect(JSON.parse(localStorage.getItem("recentSearches")!)).toEqual(["x", "y"]);
    for (const query of ["1", "2", "3", "4", "5", "6"]) {
      await userEvent.clear(field());
      await userEvent.type(field(), `${query}{Enter}`);
    }
    expect(JSON.parse(localStorage.getItem("recentSearches")!)).toEqual(["6", "5", "4", "3", "2"]);
  });

  it("lists the recent searches on focus with an empty field; an entry searches, Clear forgets", async () => {
    localStorage.setItem("recentSearches", JSON.stringify(["openapi", "deploy"]));
    await signedInSearch();
    await userEvent.click(field());
    const recent = screen.getByRole("list", { name: "Recent searches" });
    expect(
      within(recent)
        .getAllByRole("button")
        .map((b) => b.textContent),
    ).toEqual(["openapi", "deploy"]);
    await userEvent.click(within(recent).getByRole("button", { name: "deploy" }));
    expect(field()).toHaveValue("deploy");
    expect(header()).toHaveTextContent('0 results for "deploy"');
    expect(screen.queryByRole("list", { name: "Recent searches" })).toBeNull();

    await userEvent.clear(field());
    await userEvent.click(screen.getByRole("button", { name: "Clear" }));
    expect(localStorage.getItem("recentSearches")).toBeNull();
    expect(screen.queryByText("Recent searches")).toBeNull();
  });

  it.each([["not json"], ['{"a":1}'], ['["ok", 3]']])(
    "reads the stored value %s as no recent searches",
    async (value) => {
      localStorage.setItem("recentSearches", value);
      await signedInSearch();
      await userEvent.click(field());
      expect(screen.queryByText("Recent searches")).toBeNull();
      await userEvent.type(field(), "z{Enter}");
      expect(JSON.parse(localStorage.getItem("recentSearches")!)).toEqual(["z"]);
    },
  );

  it("the AI-search toggle changes the placeholder, the label and the hint", async () => {
    await signedInSearch();
    expect(field()).toHaveAttribute("placeholder", "Search...");
    await userEvent.click(screen.getByRole("button", { name: "Enable AI search" }));
    expect(field()).toHaveAttribute("placeholder", "Ask anything...");
    expect(field()).toHaveFocus();
    const panel = within(screen.getByTestId("sidebar-panel"));
    expect(panel.getByText("AI Search")).toBeInTheDocument();
    expect(panel.getByText("Shift + Enter for new line")).toBeInTheDocument();
    await userEvent.click(screen.getByRole("button", { name: "Disable AI search" }));
    expect(field()).toHaveAttribute("placeholder", "Search...");
    expect(panel.queryByText("AI Search")).toBeNull();
  });
});
