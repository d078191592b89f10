import { fireEvent, render, screen, waitFor } from "@testing-library/react";
import { beforeEach, describe, expect, it, vi } from "vitest";
import { invoke } from "@/lib/ipc";
import { MarkdownRenderer } from "./markdown-renderer";

vi.mock("@/lib/ipc", () => ({ invoke: vi.fn() }));

const renderMarkdown = (content: string) =>
  render(<MarkdownRenderer content={content} preloadLanguages={false} />).container;

const elements = (root: Element) => [...root.querySelectorAll("*")].map((node) => node.tagName.toLowerCase());

const attributes = (root: Element) =>
  [...root.querySelectorAll("*")].flatMap((node) =>
    [...node.attributes].map((attribute) => `${attribute.name}=${attribute.value}`),
  );

const forbiddenTags = ["script", "style", "iframe", "object", "embed", "form", "meta", "link", "base"];

declare global {
  var hostileRan: boolean | undefined;
}

describe("MarkdownRenderer sanitising", () => {
  beforeEach(() => {
    globalThis.hostileRan = undefined;
  });

  // Each vector, and what of it survives.
  it.each([
    ["<script>hostileRan = true</script>plain", "plain", []],
    ["<style>body { display: none }</style>after", "after", []],
    ['<iframe src="https://example.com" srcdoc="<script>hostileRan=1</script>"></iframe>x', "x", []],
    ['<object data="https://example.com/x.swf"></object><embed src="https://example.com/y">z', "z", []],
    [
      '<form action="https://example.com"><button formaction="javascript:alert(1)">go</button></form>',
      "go",
      [],
    ],
    ['<meta http-equiv="refresh" content="0;url=https://example.com">m', "m", []],
    ['<link rel="stylesheet" href="https://example.com/x.css">l', "l", []],
    ['<base href="https://example.com/">b', "b", []],
    ['<img src="https://example.com/a.png" onerror="hostileRan = true">', "", ["img"]],
    ['<div onclick="hostileRan = true" onmouseover="x()" style="position:fixed">d</div>', "d", ["div"]],
    [
      '<details open ontoggle="hostileRan = true"><summary>s</summary></details>',
      "s",
      ["details", "summary"],
    ],
    ['<svg><script>hostileRan = true</script><circle onload="x()"/></svg>v', "v", []],
    ['<math><mi xlink:href="javascript:alert(1)">m</mi></math>', "m", []],
    [
      '<picture><source srcset="http://example.com/a.png"><img src="https://example.com/b.png"></picture>',
      "",
      ["img"],
    ],
    // An input survives only as a disabled checkbox, the way task lists use it.
    ['<input type="text" autofocus onfocus="hostileRan = true">', "", ["input"]],
    ["<template><img src=x onerror=alert(1)></template>t", "t", []],
  ])("%s", (markdown, text, kept) => {
    const root = renderMarkdown(markdown);
    expect(root.textContent).toBe(text);
    const tags = elements(root);
    for (const tag of forbiddenTags) expect(tags).not.toContain(tag);
    for (const tag of kept) expect(tags).toContain(tag);
    expect(attributes(root).filter((a) => /^on|^style=|^srcset|^formaction/i.test(a))).toEqual([]);
    expect(
      tags.filter((t) => ["svg", "math", "source", "picture", "button", "template"].includes(t)),
    ).toEqual([]);
    for (const input of root.querySelectorAll("input")) {
      expect(input).toHaveAttribute("type", "checkbox");
      expect(input).toBeDisabled();
      expect(input).not.toHaveAttribute("autofocus");
    }
    expect(globalThis.hostileRan).toBeUndefined();
  });

  it.each([
    ["[a](javascript:alert(1))"],
    ["[a](JaVaScRiPt:alert(1))"],
    ['<a href="&#106;avascript:alert(1)">a</a>'],
    ['<a href="java\tscript:alert(1)">a</a>'],
    ['<a href="vbscript:msgbox(1)">a</a>'],
    ['<a href="data:text/html,<script>alert(1)</script>">a</a>'],
    ["[a](data:text/html;base64,PHNjcmlwdD4=)"],
    ['<a href="file:///etc/passwd">a</a>'],
  ])("a link to %s keeps its text and loses its address", (markdown) => {
    const root = renderMarkdown(markdown);
    expect(root.textContent).toBe("a");
    const link = root.querySelector("a");
    expect(link?.getAttribute("href") ?? "").toBe("");
  });

  it.each([
    ['<img src="data:image/svg+xml,<svg onload=alert(1)>">'],
    ['<img src="http://example.com/plain-http.png">'],
    ["![x](javascript:alert(1))"],
  ])("an image from %s loses its source", (markdown) => {
    const root = renderMarkdown(markdown);
    expect(root.querySelector("img")?.getAttribute("src") ?? null).toBeNull();
  });

  it("keeps what the views rely on: code languages, task lists, tables, https images, safe links", () => {
    const root = renderMarkdown(
      [
        "- [x] done",
        "- [ ] open",
        "",
        "| a | b |",
        "|---|--:|",
        "| 1 | 2 |",
        "",
        "![chart](https://example.com/chart.png)",
        "",
        '<a href="https://example.com/doc" title="Doc">web</a> [mail](mailto:a@example.com)',
        "",
        "```json",
        '{"a": 1}',
        "```",
      ].join("\n"),
    );
    const boxes = root.querySelectorAll('input[type="checkbox"]');
    expect(boxes).toHaveLength(2);
    expect(boxes[0]).toBeChecked();
    expect(boxes[0]).toBeDisabled();
    expect(root.querySelector("ul")).toHaveClass("contains-task-list");
    expect(root.querySelectorAll("table td")).toHaveLength(2);
    expect(root.querySelector("img")).toHaveAttribute("src", "https://example.com/chart.png");
    expect(root.querySelector("img")).toHaveAttribute("alt", "chart");
    expect(root.querySelector("img")).toHaveAttribute("title", "chart");
    expect(screen.getByText("web")).toHaveAttribute("href", "https://example.com/doc");
    expect(screen.getByText("mail")).toHaveAttribute("href", "mailto:a@example.com");
    // The fenced block reached CodeBlock through its language class.
    expect(screen.getByTestId("code-block")).toHaveTextContent('{"a": 1}');
    expect(screen.getByText('"a"')).toHaveClass("token", "property");
  });

  it("a link click opens the address through the shell and never navigates", async () => {
    vi.mocked(invoke).mockResolvedValue(null);
    renderMarkdown("[docs](https://example.com/docs) [here](#section) [rel](/items/note)");
    const click = (name: string) => fireEvent.click(screen.getByText(name));
    expect(click("docs")).toBe(false); // default prevented
    await waitFor(() =>
      expect(invoke).toHaveBeenCalledWith("plugin:shell|open", { path: "https://example.com/docs" }),
    );
    expect(click("here")).toBe(false);
    expect(click("rel")).toBe(false);
    expect(invoke).toHaveBeenCalledTimes(1);
  });

  it("a footnote reference scrolls to its note", () => {
    const scroll = vi.spyOn(Element.prototype, "scrollIntoView").mockImplementation(() => {});
    const root = renderMarkdown("Claim[^1]\n\n[^1]: The source.");
    const reference = root.querySelector<HTMLAnchorElement>("sup a")!;
    expect(fireEvent.click(reference)).toBe(false);
    expect(scroll).toHaveBeenCalledTimes(1);
    const note = document.getElementById(`user-content-${reference.getAttribute("href")!.slice(1)}`);
    expect(note).toHaveTextContent("The source.");
    expect(scroll.mock.contexts[0]).toBe(note);
    // The footnotes' heading stays for screen readers only.
    expect(screen.getByText("Footnotes")).toHaveClass("sr-only");
    expect(invoke).not.toHaveBeenCalled();
  });

  it("a failed open is only logged", async () => {
    const error = vi.spyOn(console, "error").mockImplementation(() => {});
    vi.mocked(invoke).mockRejectedValue("refused");
    renderMarkdown("[docs](https://example.com/docs)");
    fireEvent.click(screen.getByText("docs"));
    await waitFor(() => expect(error).toHaveBeenCalledWith("Failed to open external link:", "refused"));
  });
});

describe("MarkdownRenderer rendering", () => {
  it("a line break in the text is a hard break, and images that fail to load hide", () => {
    const root = renderMarkdown("one\ntwo\n\n![pic](https://example.com/missing.png)");
    expect(root.querySelector("p br")).not.toBeNull();
    const image = root.querySelector("img")!;
    fireEvent.error(image);
    expect(image.style.display).toBe("none");
    expect(image).toHaveAttribute("alt", "pic");
    expect(image).toHaveAttribute("loading", "lazy");
  });

  it("an image without alt text is called Image", () => {
    const root = renderMarkdown('<img src="https://example.com/a.png">');
    expect(root.querySelector("img")).toHaveAttribute("alt", "Image");
    expect(root.querySelector("img")).toHaveAttribute("title", "Image");
  });

  it("preloads typescript, css and sql on mount and only warns when one fails", async () => {
    const languages = await import("@/components/code-block/languages");
    const warn = vi.spyOn(console, "warn").mockImplementation(() => {});
    const sql = vi.spyOn(languages.grammarImports, "sql").mockRejectedValue(new Error("gone"));
    render(<MarkdownRenderer content="x" />);
    await waitFor(() => expect(languages.loadedLanguages.has("typescript")).toBe(true));
    await waitFor(() => expect(languages.loadedLanguages.has("css")).toBe(true));
    await waitFor(() => expect(warn).toHaveBeenCalledWith(expect.stringContaining("sql"), expect.any(Error)));
    expect(sql).toHaveBeenCalled();
    expect(screen.getByText("x")).toBeInTheDocument();
  });
});
