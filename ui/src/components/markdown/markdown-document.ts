// A long markdown text turned into its top-level HTML nodes a part at a time, giving the
// same nodes, in the same order, as the whole text through the pipeline at once. The parser's
// cost grows faster than the text, so the parts also cost less together than the whole.
//
// Three things reach across the text, and each is taken care of:
// - Blocks: the text is cut right before a heading line (markdown-slices.ts), and a cut is
//   kept only when the parser, given the part before it and a heading line after, ends that
//   part with the heading at the top level: then nothing before the cut takes the line in.
// - Link references: a part is parsed knowing the labels it may refer to that are defined in
//   other parts, and given the first definition of each, as the whole text would be.
//   Footnotes are numbered and gathered for the whole text: a text that may define one is
//   not cut at all.
// - Raw HTML: an element left open takes in what follows, so parts go through the HTML
//   parser in groups, and a group ends only where the parser itself leaves nothing open.
import type { RootContent as HastContent } from "hast";
import { visit } from "unist-util-visit";
import { definitionCandidates, labelKey, referencedKeys } from "./link-labels";
import { cutCandidates } from "./markdown-slices";
import { OpenHtml } from "./open-html";
import {
  finishHtml,
  parseMarkdown,
  parseRawHtml,
  toHtml,
  type Definition,
  type MarkdownTree,
} from "./markdown-pipeline";

// Parsed after a part that ends before a cut: it stands for the heading that follows.
const headingAfter = "#";

interface Part {
  start: number;
  end: number;
  /** Parsed alone; dropped once the part is done. */
  tree: MarkdownTree | null;
  /** The first definition of each label in this part. */
  definitions: Map<string, Definition>;
}

export interface Step {
  /** Top-level nodes complete with this step, in order; none while HTML is left open. */
  nodes: HastContent[];
  /** Characters of the text this step took. */
  length: number;
}

export class MarkdownDocument {
  private readonly candidates: Map<string, number[]>;
  private readonly cuts: number[];
  private nextCut = 0;
  private readonly parts: Part[] = [];
  private finished = 0;
  private anyNodes = false;
  // The parts whose HTML is not parsed yet, and what their raw HTML seems to leave open.
  private group: HastContent[] = [];
  private groupStart = 0;
  private openHtml = new OpenHtml();
  // While the HTML seems open, the parser is asked once the group is this long (each time
  // twice as long as before), so a long open stretch costs it little.
  private nextTry = 0;

  constructor(
    private readonly text: string,
    partSize: number,
  ) {
    this.candidates = definitionCandidates(text);
    const footnotes = [...this.candidates.keys()].some((key) => key.startsWith("^"));
    this.cuts = footnotes ? [] : cutCandidates(text, partSize);
  }

  /** Characters of the text not taken yet. */
  get remaining(): number {
    return this.finished === 0 ? this.text.length : this.text.length - this.parts[this.finished - 1].end;
  }

  get done(): boolean {
    return this.parsedToEnd && this.finished === this.parts.length;
  }

  private get parsedToEnd(): boolean {
    return this.parts.length > 0 && this.parts[this.parts.length - 1].end === this.text.length;
  }

  /** Takes the next part of the text. */
  step(): Step {
    if (this.finished === this.parts.length) this.parseNext();
    const part = this.parts[this.finished];
    const html = toHtml(this.treeWithReferences(this.finished));
    part.tree = null;
    visit(html, "raw", (node) => this.openHtml.feed(node.value));
    if (html.children.length > 0) {
      if (this.anyNodes) this.group.push({ type: "text", value: "\n" });
      this.group.push(...html.children);
      this.anyNodes = true;
    }
    this.finished++;
    return { nodes: this.endGroup(part.end), length: part.end - part.start };
  }

  // The group's nodes when it can end after the part that ends at `end`, else none.
  private endGroup(end: number): HastContent[] {
    const atEnd = this.done;
    const length = end - this.groupStart;
    if (!atEnd && !this.openHtml.closed) {
      if (this.nextTry === 0) this.nextTry = 2 * length;
      if (length < this.nextTry) return [];
    }
    const parsed = parseRawHtml(this.group, atEnd);
    if (!parsed) {
      this.nextTry = 2 * length;
      this.openHtml.distrust();
      return [];
    }
    this.group = [];
    this.groupStart = end;
    this.nextTry = 0;
    this.openHtml = new OpenHtml();
    return parsed.length > 0 ? finishHtml(parsed) : [];
  }

  private parseNext(): void {
    const start = this.parts[this.parts.length - 1]?.end ?? 0;
    for (;;) {
      const end = this.nextCut < this.cuts.length ? this.cuts[this.nextCut++] : this.text.length;
      const tree = this.parseAlone(start, end);
      if (tree) {
        this.parts.push({ start, end, tree, definitions: definitionsIn(tree) });
        return;
      }
    }
  }

  // The part from `start` to `end`, or null when the text before `end` leaves a block open.
  private parseAlone(start: number, end: number, labels: string[] = []): MarkdownTree | null {
    if (end === this.text.length) return parseMarkdown(this.text.slice(start, end), labels);
    const tree = parseMarkdown(this.text.slice(start, end) + headingAfter, labels);
    const last = tree.children[tree.children.length - 1];
    const atCut =
      last?.type === "heading" &&
      last.depth === 1 &&
      last.children.length === 0 &&
      last.position?.start.offset === end - start;
    if (!atCut) return null;
    tree.children.pop();
    return tree;
  }

  // The tree of part `index` with the first definitions from other parts that it may refer
  // to, parsed again when it does not define their labels itself.
  private treeWithReferences(index: number): MarkdownTree {
    const part = this.parts[index];
    const elsewhere: Definition[] = [];
    for (const key of referencedKeys(this.text, part.start, part.end, this.candidates)) {
      const first = this.firstDefinition(key);
      if (first && first.part !== index) elsewhere.push(first.definition);
    }
    let tree = part.tree!;
    const unknown = elsewhere.map(keyOf).filter((key) => !part.definitions.has(key));
    // Labels change no block, so the cut stays good.
    if (unknown.length > 0) tree = this.parseAlone(part.start, part.end, unknown)!;
    // Ahead of the part's own, as they come first in the whole text.
    tree.children.unshift(...elsewhere.map((definition) => ({ ...definition, position: undefined })));
    return tree;
  }

  // The first definition of `key` in the whole text, parsing ahead as far as needed.
  private firstDefinition(key: string): { part: number; definition: Definition } | null {
    for (const offset of this.candidates.get(key) ?? []) {
      while (
        !this.parsedToEnd &&
        (this.parts.length === 0 || this.parts[this.parts.length - 1].end <= offset)
      ) {
        this.parseNext();
      }
      let part = this.parts.length - 1;
      while (part > 0 && this.parts[part].start > offset) part--;
      const definition = this.parts[part].definitions.get(key);
      if (definition) return { part, definition };
    }
    return null;
  }
}

const keyOf = (definition: Definition) => labelKey(definition.label ?? definition.identifier);

function definitionsIn(tree: MarkdownTree): Map<string, Definition> {
  const definitions = new Map<string, Definition>();
  visit(tree, "definition", (node) => {
    const key = keyOf(node);
    if (!definitions.has(key)) definitions.set(key, node);
  });
  return definitions;
}
