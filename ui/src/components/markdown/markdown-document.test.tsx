// A long text taken in parts, and shown a batch at a time, against react-markdown rendering
// the whole text at once with the same plugins and elements.
import { renderToStaticMarkup } from "react-dom/server";
import ReactMarkdown from "react-markdown";
import rehypeRaw from "rehype-raw";
import rehypeSanitize from "rehype-sanitize";
import remarkBreaks from "remark-breaks";
import remarkGfm from "remark-gfm";
import { act, render, screen, waitFor } from "@testing-library/react";
import {
  destroyIntersectionMocking,
  mockAllIsIntersecting,
  setupIntersectionMocking,
} from "react-intersection-observer/test-utils";
import { afterEach, beforeAll, describe, expect, it, vi } from "vitest";
import { loadLanguage } from "@/components/code-block/languages";
import { readmeCorpus } from "@/test/readme-corpus.mjs";
import { componentsFor } from "./markdown-components";
import { MarkdownDocument } from "./markdown-document";
import { toReact } from "./markdown-pipeline";
import { MarkdownRenderer } from "./markdown-renderer";
import { markdownSanitizeSchema } from "./sanitize-schema";

const components = componentsFor(true, true);

// The text rendered at once, as the view did before it took long texts in parts.
const Whole = ({ text }: { text: string }) => (
  <div className="prose dark:prose-invert max-w-none p-4">
    <ReactMarkdown
      remarkPlugins={[remarkGfm, remarkBreaks]}
      rehypePlugins={[rehypeRaw, [rehypeSanitize, markdownSanitizeSchema]]}
      components={components}
    >
      {text}
    </ReactMarkdown>
  </div>
);

function inParts(text: string, partSize: number) {
  const document = new MarkdownDocument(text, partSize);
  const nodes = [];
  let groups = 0;
  while (!document.done) {
    const step = document.step();
    if (step.nodes.length > 0) groups++;
    nodes.push(...step.nodes);
  }
  return { html: renderToStaticMarkup(<>{toReact(nodes, components)}</>), groups };
}

const wholeHtml = (text: string) =>
  renderToStaticMarkup(<Whole text={text} />).replace(/^<div[^>]*>|<\/div>$/g, "");

// Equal, or the place where they part, rather than two long texts side by side.
function expectSameHtml(actual: string, expected: string) {
  if (actual === expected) return;
  let at = 0;
  while (actual[at] === expected[at]) at++;
  const around = (html: string) => html.slice(Math.max(0, at - 300), at + 300);
  expect(around(actual)).toBe(around(expected));
}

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
const sections = (from: number, to: number) =>
  Array.from({ length: to - from + 1 }, (_, i) => section(from + i)).join("\n");
// The block after each of three sections, and a fourth to end.
const around = (block: string) => [1, 2, 3].map((i) => `${section(i)}\n${block}\n`).join("") + section(4);

// Each text, and whether it is still cut into several groups (null: either).
const texts: [string, string, boolean | null][] = [
  // Blocks that take a heading line in.
  ["fenced code holding a heading line", around("```md\n\n# not a heading\n\n```\n"), true],
  ["a longer fence holding a shorter one", around("````\n```\n\n# inside\n\n```\n````\n"), true],
  ["a tilde fence", around("~~~\n\n# inside\n~~~\n"), true],
  ["a fence in a list item", around("- item\n\n  ```\n  # in the item's code\n  ```\n"), true],
  // The heading line ends the item, and its fence, and the fence after it takes in the rest.
  [
    "a fence in a list item, ended by a heading line",
    around("- item\n\n  ```\n\n# inside or not\n\n  ```\n"),
    null,
  ],
  [
    "a fence left open into later parts",
    `${section(1)}\n\`\`\`\n${sections(2, 3)}\`\`\`\n${sections(4, 5)}`,
    true,
  ],
  ["a pre block", around("<pre>\n\n# inside\n\n</pre>\n"), true],
  ["an HTML comment", around("<!--\n\n# inside\n\n-->\n"), true],
  ["a div holding a heading line", around("<div>\n# inside\n</div>\n"), true],
  ["indented code", around("    code\n\n# after\n"), true],
  ["a list's lazy line", around("- item\nlazy line\n\n# after\n"), true],
  ["a paragraph, a heading right under it", around("text\n# heading\n"), true],
  ["a fence, a heading right under it", around("```\ncode\n```\n# heading\n"), true],
  ["line ends of CR LF", around("```\n# in code\n```\n").replace(/\n/g, "\r\n"), true],
  // Raw HTML around headings, between blank lines.
  [
    "a collapsed details",
    around("<details>\n<summary>More</summary>\n\n## Inside\n\nHidden text.\n\n</details>\n"),
    true,
  ],
  [
    "a centred div",
    around('<div align="center">\n\n# Title\n\n![logo](https://example.com/logo.png)\n\n</div>\n'),
    true,
  ],
  ["an HTML quote", around("<blockquote>\n\n## Quoted\n\nQuoted text.\n\n</blockquote>\n"), true],
  ["an HTML list item", around("<ul>\n<li>\n\n## In the item\n\nItem text.\n\n</li>\n</ul>\n"), true],
  ["a markdown list item with a heading", around("1. Step\n\n   # In the step\n\n   Step text.\n"), true],
  [
    "a raw table with markdown in a cell",
    around("<table>\n<tr>\n<td>\n\n## Cell\n\n**bold**\n\n</td>\n</tr>\n</table>\n"),
    true,
  ],
  [
    "a paragraph the HTML leaves open",
    around('<p align="center">\n\n![badge](https://example.com/b.svg)\n'),
    true,
  ],
  ["bold left open across blocks", around("Some <b>bold\n\nstill bold\n"), false],
  ["a stray end tag", around("</div>\n\ntext\n"), true],
  ["a div left open to the end", around('<div class="wrap">\n'), false],
  [
    "a script and a style",
    around("<script>if (a < b) {}</script>\n\n<style>p { color: red }</style>\n"),
    true,
  ],
  // Link references and footnotes, defined anywhere in the text.
  [
    "references far before their definitions",
    `See [the guide][guide], [Guide] and ![logo][].\n\n${sections(1, 5)}\n[guide]: https://example.com/guide "The guide"\n[logo]: https://example.com/logo.png\n`,
    true,
  ],
  [
    "a label defined twice, the first in force",
    `[a]: https://example.com/first\n\n${sections(1, 2)}\n[a] and [b]\n\n${sections(3, 4)}\n[a]: https://example.com/second\n[b]: https://example.com/b1\n\n${sections(5, 6)}\n[b]: https://example.com/b2\n`,
    true,
  ],
  [
    "a definition in a quote, with a label across lines",
    `[multi line] and [MULTI   LINE]\n\n${sections(1, 4)}\n> [multi\n> line]: https://example.com/m\n`,
    true,
  ],
  [
    "a definition written in code defines nothing",
    `[x] and [y][x]\n\n${sections(1, 3)}\n\`\`\`\n[x]: https://example.com/not\n\`\`\`\n\n    [y]: https://example.com/neither\n\n${sections(4, 5)}`,
    true,
  ],
  [
    "an inline link beside a full reference",
    `[text][foo](https://example.com/inline) and [foo](https://example.com/i)\n\n${sections(1, 4)}\n[foo]: https://example.com/foo\n`,
    true,
  ],
  [
    "footnotes",
    `Claim[^1] and another[^note].\n\n${sections(1, 4)}\n[^1]: The source.\n\n[^note]: A note.\n`,
    false,
  ],
  ["Python slices in code", around("```python\nfor row in rows[1:]:\n    print(row)\n```\n"), true],
];

describe("MarkdownDocument", () => {
  it.each(texts)("%s: the parts give what the whole text gives", (_, text, cut) => {
    const parts = inParts(text, 10);
    expectSameHtml(parts.html, wholeHtml(text));
    if (cut === true) expect(parts.groups).toBeGreaterThan(1);
    if (cut === false) expect(parts.groups).toBe(1);
  });

  it("a short text is one part", () => {
    const text = sections(1, 3);
    expect(inParts(text, text.length).groups).toBe(1);
  });
});

describe("MarkdownRenderer with a long text", () => {
  beforeAll(async () => {
    // Code blocks highlight at once, in both renderings, with every grammar in.
    const languages = [
      "typescript",
      "php",
      "shell",
      "css",
      "scss",
      "sql",
      "java",
      "csharp",
      "ruby",
      "c",
      "powershell",
    ];
    await Promise.all(languages.map(loadLanguage));
  });

  afterEach(() => destroyIntersectionMocking());

  const highlighted = (root: Element) => root.querySelectorAll("[data-testid=code-block]").length;

  // All batches in, and every code block highlighted as it came near the view.
  async function expectAsWhole(text: string) {
    const shown = render(<MarkdownRenderer content={text} preloadLanguages={false} />).container;
    const whole = render(<Whole text={text} />).container;
    await waitFor(
      () => {
        expect(shown.querySelector("[aria-busy]")).toBeNull();
        expect(highlighted(shown)).toBe(highlighted(whole));
      },
      { timeout: 600_000 },
    );
    expectSameHtml(shown.innerHTML, whole.innerHTML);
  }

  it("shows the first screen at once and the rest in batches, until all is there", async () => {
    const text = `${sections(1, 200)}\nThe end.`;
    const { container } = render(<MarkdownRenderer content={text} preloadLanguages={false} />);
    expect(screen.getByRole("heading", { name: "Part 1" })).toBeInTheDocument();
    expect(screen.queryByText("The end.")).not.toBeInTheDocument();
    expect(container.firstElementChild).toHaveAttribute("aria-busy", "true");
    expect(await screen.findByText("The end.", {}, { timeout: 60_000 })).toBeInTheDocument();
    expect(container.querySelectorAll("h1")).toHaveLength(200);
    expect(container.querySelectorAll("table")).toHaveLength(200);
    expect(container.firstElementChild).not.toHaveAttribute("aria-busy");
  });

  it("highlights code at once on the first screen, and further down once it comes near the view", async () => {
    setupIntersectionMocking(vi.fn);
    const code = (name: string) => `\`\`\`typescript\nconst ${name} = 1;\n\`\`\`\n`;
    const text = `${code("first")}\n${sections(1, 100)}\n${code("later")}`;
    const { container } = render(<MarkdownRenderer content={text} preloadLanguages={false} />);
    const tokensOf = (name: string) => screen.getByText(name).closest("[data-testid=code-block]");
    expect(tokensOf("first")).not.toBeNull();
    await waitFor(() => expect(container.querySelector("[aria-busy]")).toBeNull(), { timeout: 60_000 });
    // Its lines in plain text, at the highlighter's size.
    expect(screen.getByText("const later = 1;")).toHaveClass("whitespace-pre");
    act(() => mockAllIsIntersecting(true));
    expect(tokensOf("later")).not.toBeNull();
    expectSameHtml(container.innerHTML, render(<Whole text={text} />).container.innerHTML);
  });

  it("gives what the whole text gives with every case above in one long text", async () => {
    await expectAsWhole(texts.map(([, text]) => `${sections(1, 30)}\n${text}\n`).join(""));
  }, 600_000);

  // READMEs of the installed npm packages: text written elsewhere, with all the HTML,
  // references and code blocks that people write.
  it.each([
    ["100 KB", 100 * 1024],
    ["1 MB", 1024 * 1024],
  ])(
    "gives what the whole text gives for %s of READMEs",
    async (_, size) => {
      await expectAsWhole(readmeCorpus(size));
    },
    600_000,
  );
});
