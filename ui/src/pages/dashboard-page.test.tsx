import { act, screen, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { beforeEach, describe, expect, it, vi } from "vitest";
import { freshStart, probe, renderSignedIn } from "@/test/app-harness";

vi.mock("@/lib/ipc", () => ({ invoke: vi.fn() }));

beforeEach(() => {
  freshStart();
});

async function dashboardAt(path: string) {
  renderSignedIn({ "plugin:app|version": "0.1.31" });
  await screen.findByRole("heading", { name: "Knowledge Hub" });
  act(() => void probe.navigate(path));
  return within(screen.getByRole("main"));
}

const sampleTitles = [
  "Debounced search hook",
  "Release checklist",
  "Database migration guide",
  "tanstack/query",
  "Web Content Accessibility Guidelines",
];

describe("DashboardPage header", () => {
  it("with a kind is titled by it and Create New opens that kind's create page", async () => {
    const page = await dashboardAt("/items/code-snippet");
    expect(page.getByRole("heading", { level: 1 })).toHaveTextContent("Code Snippet");
    await userEvent.click(page.getByRole("button", { name: "Create New" }));
    expect(probe.path).toBe("/items/code-snippet/create");
  });

  it("with a slug that names no kind is the Knowledge Hub, whose Create New offers seven kinds", async () => {
    const page = await dashboardAt("/items/no-such-kind");
    expect(page.getByRole("heading", { level: 1 })).toHaveTextContent("Knowledge Hub");
    await userEvent.click(page.getByRole("button", { name: "Create New" }));
    const entries = within(await screen.findByRole("menu")).getAllByRole("menuitem");
    expect(entries.map((entry) => entry.textContent)).toEqual([
      "Code Snippet",
      "Documentation",
      "Runbook",
      "Note",
      "System Design",
      "OpenAPI Specification",
      "Link",
    ]);
    await userEvent.click(entries[5]);
    expect(probe.path).toBe("/items/openapi/create");
  });
});

describe("DashboardPage tabs", () => {
  it("Overview shows the figures, the recent and starred cards and the kinds adding up to 59", async () => {
    const page = await dashboardAt("/");
    for (const [title, value] of [
      ["Total Items", "59"],
      ["Categories", "8"],
      ["Tags", "24"],
      ["Last Updated", "Today"],
    ]) {
      expect(page.getByText(title).nextElementSibling).toHaveTextContent(value);
    }
    const recent = within(page.getByRole("region", { name: "Recently Updated" }));
    for (const title of sampleTitles.slice(0, 3)) {
      expect(recent.getByRole("button", { name: title })).toBeInTheDocument();
    }
    const starred = within(page.getByRole("region", { name: "Starred Items" }));
    expect(starred.getByRole("button", { name: "tanstack/query" })).toBeInTheDocument();

    const kindRows = page.getByText("Item Types").closest("[data-slot=card]")!.querySelectorAll("li");
    expect(kindRows).toHaveLength(8);
    const total = [...kindRows].reduce(
      (sum, row) => sum + Number(row.querySelector("[data-slot=badge]")!.textContent),
      0,
    );
    expect(total).toBe(59);
    await userEvent.click(within(kindRows[0]).getByRole("button"));
    expect(console.log).toHaveBeenCalledWith("Filter by codeSnippet");
  });

  it("View all opens Recent; the list view shows every item with its icon and holds on Starred too", async () => {
    const page = await dashboardAt("/");
    await userEvent.click(
      within(page.getByRole("region", { name: "Recently Updated" })).getByRole("button", {
        name: "View all",
      }),
    );
    expect(page.getByRole("tab", { name: "Recent" })).toHaveAttribute("aria-selected", "true");
    expect(page.getByRole("heading", { name: "Recently Updated Items" })).toBeInTheDocument();
    expect(page.getByRole("button", { name: "Grid view" })).toHaveAttribute("aria-pressed", "true");

    await userEvent.click(page.getByRole("button", { name: "List view" }));
    const panel = within(page.getByRole("tabpanel"));
    const rows = sampleTitles.map((title) => panel.getByRole("button", { name: title }));
    expect(rows.map((row) => row.tagName)).toEqual(Array(5).fill("BUTTON"));
    rows.forEach((row) => expect(within(row).getByTestId("item-type-icon")).toBeInTheDocument());

    await userEvent.click(page.getByRole("tab", { name: "Starred" }));
    expect(page.getByRole("button", { name: "List view" })).toHaveAttribute("aria-pressed", "true");
    const starred = within(page.getByRole("tabpanel"));
    expect(starred.getAllByRole("button", { name: /tanstack|Accessibility/ })).toHaveLength(2);
  });

  it("a card opens the item's view page", async () => {
    const page = await dashboardAt("/");
    await userEvent.click(page.getByRole("button", { name: "Release checklist" }));
    expect(probe.path).toBe("/items/note/2");
  });

  it("Browse writes what was chosen to the console", async () => {
    const page = await dashboardAt("/");
    await userEvent.click(page.getByRole("tab", { name: "Browse" }));
    expect(page.getByText("Browse by Type")).toBeInTheDocument();
    await userEvent.click(page.getByRole("button", { name: "Note" }));
    expect(console.log).toHaveBeenCalledWith("Browse note");
    await userEvent.click(page.getByRole("button", { name: "react 12" }));
    expect(console.log).toHaveBeenCalledWith("Browse tag: react");
  });
});
