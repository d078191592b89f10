import { render } from "@testing-library/react";
import { describe, expect, it } from "vitest";
import { PlainText, textChunks } from "./plain-text";

describe("PlainText", () => {
  it.each([
    ["lines", "a line of text\n".repeat(2000)],
    ["blank lines and a tail without a break", "para\n\n\n".repeat(3000) + "tail"],
    ["one long line, then short ones", "x".repeat(10000) + "\nshort\n".repeat(2000)],
  ])("cuts %s right after line breaks, losing nothing", (_, text) => {
    const chunks = textChunks(text, 1024);
    expect(chunks.join("")).toBe(text);
    expect(chunks.length).toBeGreaterThan(1);
    for (const chunk of chunks.slice(0, -1)) expect(chunk.endsWith("\n")).toBe(true);
  });

  it("keeps a text without line breaks whole", () => {
    expect(textChunks("y".repeat(5000), 1024)).toEqual(["y".repeat(5000)]);
  });

  it("shows a short text as one text and a long one in blocks, with white space kept", () => {
    const short = render(<PlainText text={"  two\n\nlines"} />).container.firstElementChild!;
    expect(short).toHaveClass("whitespace-pre-wrap");
    expect(short.childElementCount).toBe(0);
    expect(short.textContent).toBe("  two\n\nlines");

    const text = "  indented line\n\n".repeat(4000);
    const long = render(<PlainText text={text} />).container.firstElementChild!;
    expect(long).toHaveClass("whitespace-pre-wrap");
    expect(long.childElementCount).toBeGreaterThan(10);
    expect(long.textContent).toBe(text);
  });
});
