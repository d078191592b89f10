import { render, screen, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { afterEach, describe, expect, it } from "vitest";
import { restoreClock, installFakeClock } from "@/test/fake-clock";
import { groupActivities } from "./activity-groups";
import { ActivityPanel } from "./activity-panel";
import { sampleActivities } from "./activity-sample";

afterEach(restoreClock);

const titlesByGroup = (now: Date) =>
  groupActivities(sampleActivities(now.getTime()), now).map((group) => [
    group.title,
    group.activities.map((activity) => activity.id),
  ]);

describe("activity groups", () => {
  it.each([
    [
      "a Wednesday morning",
      new Date(2026, 11, 16, 10, 0),
      [
        ["Today", ["a1", "a2", "a3"]],
        ["Yesterday", ["a4", "a5"]],
        ["This Week", ["a6"]],
        ["Older", ["a7", "a8", "a9"]],
      ],
    ],
    [
      // Just after midnight on a Sunday the first three fall on Saturday, and the week is new.
      "a Sunday just after midnight",
      new Date(2026, 11, 13, 0, 20),
      [
        ["Yesterday", ["a1", "a2", "a3"]],
        ["Older", ["a4", "a5", "a6", "a7", "a8", "a9"]],
      ],
    ],
    [
      "a Saturday evening",
      new Date(2026, 11, 19, 23, 0),
      [
        ["Today", ["a1", "a2", "a3"]],
        ["Yesterday", ["a4", "a5"]],
        ["This Week", ["a6", "a7"]],
        ["Older", ["a8", "a9"]],
      ],
    ],
  ])("on %s", (_, now, expected) => {
    expect(titlesByGroup(now)).toEqual(expected);
  });
});

describe("ActivityPanel", () => {
  const open = () => {
    installFakeClock(new Date(2026, 11, 16, 10, 0));
    render(<ActivityPanel />);
    return userEvent.setup({ delay: null });
  };
  const headings = () =>
    screen.getAllByRole("button", { expanded: true }).map((button) => button.textContent);
  const shownTitles = () =>
    screen.getAllByTestId("activity").map((entry) => entry.querySelector("p")!.textContent);

  it("groups the sample by day and folds a group", async () => {
    const events = open();
    expect(headings()).toEqual(["Today", "Yesterday", "This Week", "Older"]);
    expect(shownTitles()).toHaveLength(9);
    const first = screen.getAllByTestId("activity")[0];
    expect(first.querySelector("time")!.textContent).toMatch("09:30");
    expect(within(first).getByText("Code Snippet")).toBeInTheDocument();
    expect(within(first).getByText("src/hooks/use-debounce.ts")).toHaveClass("font-mono");
    expect(within(first).getByText("#react")).toBeInTheDocument();

    await events.click(screen.getByRole("button", { name: "Older" }));
    expect(screen.getByRole("button", { name: "Older" })).toHaveAttribute("aria-expanded", "false");
    expect(shownTitles()).toHaveLength(6);
  });

  it("filters by text in title, description, project or tag, and by item kind", async () => {
    const events = open();
    const field = screen.getByPlaceholderText("Search activities...");
    await events.type(field, "OPERATIONS");
    expect(shownTitles()).toEqual(["Created release checklist", "Created failed deploy runbook"]);
    await events.clear(field);
    await events.type(field, "#nothing");
    expect(screen.getByText("No matching activities found")).toBeInTheDocument();
    await events.clear(field);

    await events.click(screen.getByRole("button", { name: "Filter activities" }));
    const menu = within(await screen.findByRole("menu"));
    expect(menu.getByText("Filter by type")).toBeInTheDocument();
    const kinds = menu.getAllByRole("menuitemcheckbox");
    expect(kinds.map((kind) => kind.textContent)).toEqual([
      "Code Snippets",
      "GitHub Repos",
      "Documentation",
      "Notes",
      "Links",
      "OpenAPI Specs",
      "System Designs",
      "Runbooks",
    ]);
    for (const kind of kinds) await events.click(kind);
    kinds.forEach((kind) => expect(kind).toHaveAttribute("aria-checked", "false"));
    // Only the assistant conversation has no item kind, so it stays; no empty message shows.
    expect(shownTitles()).toEqual(["Asked about caching strategies"]);
    expect(screen.queryByText(/No (matching )?activities/)).not.toBeInTheDocument();

    await events.click(kinds[0]);
    expect(shownTitles()).toEqual(["Edited useDebounce hook", "Asked about caching strategies"]);
  });

  it("unfolds a change's before and after text, and opens links in a new window", async () => {
    const events = open();
    const edit = screen.getAllByTestId("activity")[0];
    await events.click(within(edit).getByRole("button", { name: "Show details" }));
    expect(within(edit).getByText(/^- useEffect\(\(\) => \{ setTimeout/)).toHaveClass("text-red-500");
    expect(within(edit).getByText(/^\+ useEffect/)).toHaveClass("text-green-500");
    await events.click(within(edit).getByRole("button", { name: "Hide details" }));
    expect(within(edit).queryByText(/^\+ useEffect/)).toBeNull();

    const repo = screen.getByRole("link", { name: "Open repo" });
    expect(repo).toHaveAttribute("href", "https://github.com/TanStack/query");
    expect(repo).toHaveAttribute("target", "_blank");
    expect(screen.getByRole("link", { name: "Visit link" })).toHaveAttribute("target", "_blank");
    expect(screen.getByRole("button", { name: "Continue chat" })).toBeInTheDocument();
    expect(screen.getByRole("button", { name: "Share" })).toBeInTheDocument();
  });
});
