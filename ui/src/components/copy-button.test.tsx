import { act, fireEvent, render, screen } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { invoke } from "@/lib/ipc";
import { CopyButton } from "./copy-button";

vi.mock("@/lib/ipc", () => ({ invoke: vi.fn() }));

describe("CopyButton", () => {
  afterEach(() => vi.useRealTimers());

  it("writes the text through the shell, shows the copied state, and resets after the delay", async () => {
    vi.useFakeTimers();
    vi.mocked(invoke).mockResolvedValue(null);
    render(<CopyButton textToCopy="npm test" resetDelay={1500} />);
    const button = screen.getByRole("button", { name: "Copy" });
    await act(async () => fireEvent.click(button));
    expect(invoke).toHaveBeenCalledWith("plugin:clipboard-manager|write_text", { text: "npm test" });
    expect(button).toHaveTextContent("Copied!");
    expect(button).toBeDisabled();
    await act(async () => vi.advanceTimersByTime(1499));
    expect(button).toHaveTextContent("Copied!");
    await act(async () => vi.advanceTimersByTime(1));
    expect(button).toHaveTextContent("Copy");
    expect(button).toBeEnabled();
  });

  it("a failed write is only logged and the button stays as it was", async () => {
    const error = vi.spyOn(console, "error").mockImplementation(() => {});
    vi.mocked(invoke).mockRejectedValue("missing argument text");
    render(<CopyButton textToCopy={null} defaultText="" />);
    const button = screen.getByRole("button", { name: "Copy" });
    await act(async () => fireEvent.click(button));
    expect(error).toHaveBeenCalledWith("Failed to copy:", "missing argument text");
    expect(button).toBeEnabled();
    expect(button).toHaveTextContent("");
  });

  it("is disabled when asked", () => {
    render(<CopyButton textToCopy="x" disabled defaultText="Copy URL" />);
    expect(screen.getByRole("button", { name: "Copy URL" })).toBeDisabled();
  });
});
