import { renderToStaticMarkup } from "react-dom/server";
import ReactMarkdown from "react-markdown";
import rehypeRaw from "rehype-raw";
import remarkBreaks from "remark-breaks";
import remarkGfm from "remark-gfm";
import { render, screen } from "@testing-library/react";
import { describe, expect, it } from "vitest";
import { MarkdownRenderer } from "./markdown-renderer";
import { markdownSlices } from "./markdown-slices";

// The HTML that the whole text gives, through the renderer's plugins.
const html = (text: string) =>
  renderToStaticMarkup(
    <ReactMarkdown remarkPlugins={[remarkGfm, remarkBreaks]} rehypePlugins={[rehypeRaw]}>
      {text}
    </ReactMarkdown>,
  ).replace(/\n/g, "");

const section = (i: number) => `# Part ${i}

Text with *emphasis*,
a hard break and a [link](https://example.com/${i}).

- a list item
- [x] a task

| a | b |
|---|---|
| ${i} | x |

> a quote
`;

// Texts whose headings may not all be cut before: each holds a heading line inside a block.
const tricky: [string, string][] = [
  ["fenced code", "```md\n\n# not a heading\n\n```\n"],
  ["a longer fence holding a shorter one", "````\n```\n\n# inside\n\n```\n````\n"],
  ["a tilde fence", "~~~\n\n# inside\n~~~\n"],
  ["a pre block", "<pre>\n\n# inside\n\n</pre>\n"],
  ["an HTML comment", "<!--\n\n# inside\n\n-->\n"],
  ["a div", "<div>\n# inside\n</div>\n"],
  ["indented code", "    code\n\n# after\n"],
  ["a list's paragraph", "- item\nlazy line\n\n# after\n"],
  ["a paragraph, a heading right under it", "text\n# heading\n"],
  ["a fence, a heading right under it", "```\ncode\n```\n# heading\n"],
];

describe("markdownSlices", () => {
  it.each(tricky)("cuts a text with %s only where it parses the same", (_, block) => {
    const text = [1, 2, 3].map((i) => section(i) + "\n" + block + "\n").join("") + section(4);
    const slices = markdownSlices(text, 10);
    expect(slices.join("")).toBe(text);
    expect(slices.length).toBeGreaterThan(1);
    expect(slices.map(html).join("")).toBe(html(text));
  });

  it.each([
    ["a link reference", "[a][ref]\n\n[ref]: https://example.com\n"],
    ["a footnote", "Claim[^1]\n\n[^1]: The source.\n"],
    ["an indented fence, in a list or not", "- item\n\n  ```\n\n# inside or not\n"],
    ["an indented HTML block", "  <pre>\n\n# inside\n"],
    ["a fence after a line of HTML", "<b>x</b>\n```\n\n# inside\n\n```\n"],
  ])("leaves a text with %s whole", (_, block) => {
    const text = section(1) + "\n" + block + "\n" + section(2) + section(3);
    expect(markdownSlices(text, 10)).toEqual([text]);
  });

  it("cuts only past the size and keeps a short text whole", () => {
    const text = [1, 2, 3, 4].map(section).join("\n");
    expect(markdownSlices(text, text.length)).toEqual([text]);
    const slices = markdownSlices(text, section(1).length * 2);
    expect(slices).toHaveLength(2);
    expect(slices[1].startsWith("# Part 3")).toBe(true);
  });
});

describe("MarkdownRenderer with a long text", () => {
  it("shows it a slice at a time, the first at once, until the whole text is there", async () => {
    const text = Array.from({ length: 200 }, (_, i) => section(i + 1)).join("\n") + "\nThe end.";
    const { container } = render(<MarkdownRenderer content={text} preloadLanguages={false} />);
    expect(screen.getByRole("heading", { name: "Part 1" })).toBeInTheDocument();
    expect(screen.queryByText("The end.")).not.toBeInTheDocument();
    expect(await screen.findByText("The end.", {}, { timeout: 20000 })).toBeInTheDocument();
    expect(container.querySelectorAll("h1")).toHaveLength(200);
    expect(container.querySelectorAll("table")).toHaveLength(200);
  });
});
