import { render, screen, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { afterEach, beforeEach, describe, expect, it } from "vitest";
import { formatRelativeTime } from "@/lib/relative-time";
import { restoreClock, installFakeClock } from "@/test/fake-clock";
import { HistoryPanel } from "./history-panel";

const now = new Date(2026, 11, 16, 10, 0, 0);
const MINUTE = 60_000;
const HOUR = 60 * MINUTE;
const DAY = 24 * HOUR;

beforeEach(() => installFakeClock(now));
afterEach(restoreClock);

describe("relative time", () => {
  it.each([
    [0, "0m ago"],
    [59 * MINUTE + 59_999, "59m ago"],
    [60 * MINUTE, "1h ago"],
    [24 * HOUR - 1, "23h ago"],
    [24 * HOUR, "1d ago"],
    [6 * DAY + 23 * HOUR, "6d ago"],
    [7 * DAY - 1, "6d ago"],
  ])("%i ms ago reads %s", (ago, text) => {
    expect(formatRelativeTime(now.getTime() - ago, now.getTime())).toBe(text);
  });

  it("from seven days on is the locale's date", () => {
    const weekAgo = now.getTime() - 7 * DAY;
    expect(formatRelativeTime(weekAgo, now.getTime())).toBe(new Date(weekAgo).toLocaleDateString());
  });
});

describe("HistoryPanel", () => {
  const user = () => userEvent.setup({ delay: null });
  const entries = () => screen.getAllByRole("button", { name: /messages$/ });

  it("lists the conversations with their age, model and message count", () => {
    render(<HistoryPanel />);
    expect(screen.getByRole("tab", { name: "AI Chats" })).toHaveAttribute("aria-selected", "true");
    expect(
      entries().map((entry) => [entry.querySelector(".text-xs")!.textContent, entry.textContent]),
    ).toEqual([
      ["30m ago", expect.stringMatching(/GPT-4o4 messages$/)],
      ["3h ago", expect.stringMatching(/Claude 32 messages$/)],
      ["1d ago", expect.stringMatching(/Gemini Pro2 messages$/)],
    ]);
  });

  it("filters conversations by title or summary and searches by query, case-insensitively", async () => {
    const events = user();
    render(<HistoryPanel />);
    const field = screen.getByPlaceholderText("Search conversations...");
    await events.type(field, "LAYER");
    expect(entries()).toHaveLength(1);
    expect(entries()[0]).toHaveTextContent("Docker build speed");
    await events.clear(field);
    await events.type(field, "nothing like it");
    expect(screen.getByText("No matching conversations found")).toBeInTheDocument();

    await events.click(screen.getByRole("tab", { name: "Searches" }));
    expect(screen.getByPlaceholderText("Search queries...")).toBe(field);
    expect(screen.getByText("No matching searches found")).toBeInTheDocument();
    await events.clear(field);
    expect(screen.getAllByText(/ results$/).map((line) => line.textContent)).toEqual([
      "8 results",
      "5 results",
      "3 results",
      "12 results",
    ]);
    expect(screen.getAllByRole("button", { name: "Search again" })).toHaveLength(4);
    await events.type(field, "PKCE");
    expect(screen.getByText("oauth pkce")).toBeInTheDocument();
    expect(screen.getAllByText(/ results$/)).toHaveLength(1);
  });

  it("opens a conversation with its messages and goes back to the list", async () => {
    const events = user();
    render(<HistoryPanel />);
    await events.click(entries()[0]);
    expect(screen.getByRole("heading", { name: "Caching API responses" })).toBeInTheDocument();
    expect(screen.getByRole("button", { name: "Delete conversation" })).toBeInTheDocument();
    const messages = screen.getAllByTestId("chat-message");
    expect(messages.map((message) => message.dataset.role)).toEqual([
      "user",
      "assistant",
      "user",
      "assistant",
    ]);
    expect(within(messages[1]).queryByRole("button", { name: "Copy message" })).toBeNull();
    await events.click(screen.getByRole("button", { name: "Back" }));
    expect(entries()).toHaveLength(3);
  });
});
