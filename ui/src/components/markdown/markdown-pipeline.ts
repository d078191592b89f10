// The markdown pipeline of react-markdown with the view's plugins (remark-gfm, remark-breaks,
// rehype-raw and rehype-sanitize with our schema), as its steps: the text to a markdown tree,
// that tree to an HTML tree (raw HTML still as text), raw HTML parsed, the sanitiser and
// react-markdown's own pass over addresses, and React elements. Run on the whole text in one
// go, the steps give what react-markdown gives; apart, they let a long text be taken in parts
// (markdown-document.ts).
import type { Root as HastRoot, RootContent as HastContent } from "hast";
import { toJsxRuntime } from "hast-util-to-jsx-runtime";
import { urlAttributes } from "html-url-attributes";
import { Fragment, jsx, jsxs } from "react/jsx-runtime";
import { defaultUrlTransform, type Components } from "react-markdown";
import rehypeRaw from "rehype-raw";
import rehypeSanitize from "rehype-sanitize";
import remarkBreaks from "remark-breaks";
import remarkGfm from "remark-gfm";
import remarkParse from "remark-parse";
import remarkRehype from "remark-rehype";
import { unified, type PluggableList, type Processor } from "unified";
import { visit } from "unist-util-visit";
import { markdownSanitizeSchema } from "./sanitize-schema";

const remarkPlugins: PluggableList = [remarkGfm, remarkBreaks];
// As react-markdown sets it: raw HTML goes on to the HTML passes.
const remarkRehypeOptions = { allowDangerousHtml: true };

const toHtmlTree = unified()
  .use(remarkParse)
  .use(remarkPlugins)
  .use(remarkRehype, remarkRehypeOptions)
  .freeze();
const rawHtmlPass = unified().use(rehypeRaw).freeze();
const sanitizePass = unified().use(rehypeSanitize, markdownSanitizeSchema).freeze();

export type MarkdownTree = ReturnType<typeof toHtmlTree.parse>;
export type Definition = Extract<MarkdownTree["children"][number], { type: "definition" }>;

type State = (code: number | null) => unknown;
type ParserContext = { parser: { defined: string[] } };

// Tells the parser, before it reads any inline text, that these labels are defined, as
// definitions elsewhere in the whole text would: references to them then form links. It
// tries as the first construct of each block and never matches.
function remarkKnownLabels(this: Processor, labels: string[]) {
  let told = false;
  const construct = {
    tokenize(this: ParserContext, _effects: unknown, _ok: State, nok: State) {
      if (!told) {
        this.parser.defined.push(...labels);
        told = true;
      }
      return nok;
    },
  };
  const data = this.data() as { micromarkExtensions?: unknown[] };
  (data.micromarkExtensions ??= []).push({ flowInitial: { null: [construct] } });
}

/** The markdown tree of `text`, whose references to `labels` form links as if defined. */
export function parseMarkdown(text: string, labels: string[] = []): MarkdownTree {
  if (labels.length === 0) return toHtmlTree.parse(text);
  return unified().use(remarkParse).use(remarkPlugins).use(remarkKnownLabels, labels).parse(text);
}

/** The HTML tree of a markdown tree, its raw HTML still as text (the remark plugins run). */
export function toHtml(tree: MarkdownTree): HastRoot {
  return toHtmlTree.runSync(tree);
}

// Put after the nodes: it stays at the top level only when they leave no element open.
const endMark = "quillmark-end";

/**
 * The raw HTML in top-level `nodes` parsed into elements, or null when `atEnd` is not set and
 * the HTML leaves an element open, which would take in what follows. All of the text goes
 * through the HTML parser, raw HTML in it or not: the parser changes more than raw HTML (it
 * drops the line break that starts a code block, say).
 */
export function parseRawHtml(nodes: HastContent[], atEnd: boolean): HastContent[] | null {
  const mark: HastContent = { type: "element", tagName: endMark, properties: {}, children: [] };
  const root: HastRoot = { type: "root", children: atEnd ? nodes : [...nodes, mark] };
  const parsed = rawHtmlPass.runSync(root) as HastRoot;
  if (atEnd) return parsed.children;
  const last = parsed.children[parsed.children.length - 1];
  if (last?.type !== "element" || last.tagName !== endMark) return null;
  return parsed.children.slice(0, -1);
}

/** The sanitiser and react-markdown's final pass over top-level nodes whose HTML is parsed. */
export function finishHtml(nodes: HastContent[]): HastContent[] {
  const root: HastRoot = { type: "root", children: nodes };
  const tree = sanitizePass.runSync(root) as HastRoot;
  visit(tree, (node, index, parent) => {
    if (node.type === "raw" && parent && typeof index === "number") {
      parent.children[index] = { type: "text", value: node.value };
      return index;
    }
    if (node.type === "element") {
      for (const [key, tags] of Object.entries(urlAttributes)) {
        if (Object.hasOwn(node.properties, key) && (tags === null || tags.includes(node.tagName))) {
          node.properties[key] = defaultUrlTransform(String(node.properties[key] || ""));
        }
      }
    }
  });
  return tree.children;
}

/** React elements of top-level nodes, as react-markdown makes them. */
export function toReact(nodes: HastContent[], components: Components) {
  return toJsxRuntime(
    { type: "root", children: nodes },
    { Fragment, components, ignoreInvalidStyle: true, jsx, jsxs, passKeys: true, passNode: true },
  );
}
