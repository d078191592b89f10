import { act, render, screen, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { ContextSidebar } from "@/components/layout/context-sidebar";
import { SidebarProvider } from "@/components/ui/sidebar";
import { UiStore } from "@/stores/ui-store";
import { restoreClock, installFakeClock } from "@/test/fake-clock";
import { AssistantChatPanel } from "./assistant-chat-panel";
import { openingReply } from "./assistant-sample";

const initialUi = UiStore.getState();

beforeEach(() => {
  UiStore.setState(initialUi, true);
  installFakeClock(new Date(2026, 11, 16, 10, 0, 0));
});

afterEach(restoreClock);

// No pauses between key strokes, so the faked clock moves only when the test says.
const events = () => userEvent.setup({ delay: null });
const elapse = (ms: number) => act(() => vi.advanceTimersByTime(ms));
const messages = () =>
  screen.getAllByTestId("chat-message").map((message) => ({
    role: message.dataset.role,
    text: message.querySelector("p")!.textContent,
  }));
const lastText = () => messages().at(-1)!.text;
const input = () => screen.getByPlaceholderText("Ask a question...");
const sendButton = () => screen.getByRole("button", { name: "Send message" });

const simulated = (text: string) =>
  `This is a simulated response to your message: "${text}".\n\nIn a real implementation, this would be connected to your AI model API.`;

describe("AssistantChatPanel", () => {
  it("opens with four sample messages and the fixed reply 2000 ms later", () => {
    render(<AssistantChatPanel />);
    expect(messages().map((message) => message.role)).toEqual(["assistant", "user", "assistant", "user"]);
    // Dated 5 to 2 minutes before it opened, in hours and minutes.
    const times = screen
      .getAllByTestId("chat-message")
      .map((message) => message.querySelector("time")!.textContent);
    ["09:55", "09:56", "09:57", "09:58"].forEach((time, index) => expect(times[index]).toMatch(time));
    expect(screen.getByTestId("pending-reply")).toBeInTheDocument();

    elapse(1999);
    expect(messages()).toHaveLength(4);
    elapse(1);
    expect(messages()).toHaveLength(5);
    expect(lastText()).toBe(openingReply);
    expect(screen.queryByTestId("pending-reply")).not.toBeInTheDocument();
  });

  it("sends the trimmed text with Enter and answers it 1500 ms later; blank sends nothing", async () => {
    const user = events();
    render(<AssistantChatPanel />);
    elapse(2000);

    await user.type(input(), "   {Enter}");
    expect(messages()).toHaveLength(5);
    expect(sendButton()).toBeDisabled();

    await user.type(input(), "  hooks  ");
    expect(sendButton()).toBeEnabled();
    await user.keyboard("{Enter}");
    expect(messages().at(-1)).toEqual({ role: "user", text: "hooks" });
    expect(input()).toHaveValue("");
    expect(screen.getByTestId("pending-reply")).toBeInTheDocument();
    expect(sendButton()).toBeDisabled();

    elapse(1499);
    expect(lastText()).toBe("hooks");
    elapse(1);
    expect(messages().at(-1)).toEqual({ role: "assistant", text: simulated("hooks") });
    expect(screen.queryByTestId("pending-reply")).not.toBeInTheDocument();
  });

  it("gives two quick sends two replies, and Shift+Enter breaks the line instead of sending", async () => {
    const user = events();
    render(<AssistantChatPanel />);
    elapse(2000);

    await user.type(input(), "first{Enter}");
    await user.type(input(), "second{Enter}");
    expect(screen.getByTestId("pending-reply")).toBeInTheDocument();
    elapse(1500);
    expect(
      messages()
        .slice(-4)
        .map((message) => message.text),
    ).toEqual(["first", "second", simulated("first"), simulated("second")]);

    await user.type(input(), "one{Shift>}{Enter}{/Shift}two");
    expect(input()).toHaveValue("one\ntwo");
    expect(lastText()).toBe(simulated("second"));
  });

  it("Clear chat leaves one message; choosing a model announces it and names it below", async () => {
    const user = events();
    render(<AssistantChatPanel />);
    elapse(2000);

    await user.click(screen.getByRole("button", { name: "Clear chat" }));
    expect(messages()).toEqual([{ role: "assistant", text: "Chat cleared. How can I help you today?" }]);

    await user.click(screen.getByRole("button", { name: "GPT-4o" }));
    const menu = within(await screen.findByRole("menu"));
    expect(menu.getByText("Select AI Model")).toBeInTheDocument();
    expect(menu.getAllByRole("menuitem").map((item) => item.textContent)).toEqual([
      "GPT-4onewMost capable model for complex tasks",
      "Claude 3Balanced performance and speed",
      "Gemini ProGoogle's advanced reasoning model",
      "Mistral LargebetaEfficient open-weight model",
    ]);
    await user.click(menu.getByRole("menuitem", { name: /Claude 3/ }));
    expect(lastText()).toBe("Model switched to Claude 3");
    expect(screen.getByText("Using Claude 3")).toBeInTheDocument();
    expect(screen.getByText("Shift + Enter for new line")).toBeInTheDocument();
  });

  it("copies an assistant message with the page's clipboard and shows the check for 2000 ms", async () => {
    // user-event puts its own clipboard in the page's place.
    const user = events();
    render(<AssistantChatPanel />);
    const first = screen.getAllByTestId("chat-message")[0];
    expect(
      within(screen.getAllByTestId("chat-message")[1]).queryByRole("button", { name: "Copy message" }),
    ).toBeNull();

    await user.click(within(first).getByRole("button", { name: "Copy message" }));
    expect(await navigator.clipboard.readText()).toBe(first.querySelector("p")!.textContent);
    expect(within(first).getByTestId("copied")).toBeInTheDocument();
    elapse(1999);
    expect(within(first).getByTestId("copied")).toBeInTheDocument();
    elapse(1);
    expect(within(first).queryByTestId("copied")).not.toBeInTheDocument();
  });

  it("starts afresh each time its tab becomes active again, dropping the reply on its way", async () => {
    const user = events();
    render(
      <SidebarProvider>
        <ContextSidebar />
      </SidebarProvider>,
    );
    elapse(1000);
    await user.click(screen.getByRole("tab", { name: "History" }));
    elapse(5000);
    await user.click(screen.getByRole("tab", { name: "Assistant" }));
    expect(messages()).toHaveLength(4);
    expect(screen.getByTestId("pending-reply")).toBeInTheDocument();
    elapse(2000);
    expect(messages()).toHaveLength(5);
    expect(lastText()).toBe(openingReply);
  });
});
