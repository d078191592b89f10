// Whether the raw HTML seen so far in a markdown text seems to leave an element open, read
// from its tags alone: a cheap first guess of where the HTML parser (rehype-raw) would close
// everything, so that it is asked there first (see markdown-document.ts). The tags are
// tracked as a stack, with the end tags that HTML lets out (a "<dt>" before the next "<dd>",
// say). Where the source leaves any doubt (a tag or comment left unfinished, an end tag that
// closes nothing open, foreign content), nothing counts as closed from there on.

const voidElements = new Set([
  "area",
  "base",
  "basefont",
  "bgsound",
  "br",
  "col",
  "embed",
  "frame",
  "hr",
  "image",
  "img",
  "input",
  "keygen",
  "link",
  "meta",
  "param",
  "source",
  "track",
  "wbr",
]);
// Their content is text up to their own end tag.
const rawTextElements = new Set([
  "iframe",
  "noembed",
  "noframes",
  "script",
  "style",
  "textarea",
  "title",
  "xmp",
]);
// Content whose parsing rules differ from the tags as written.
const unknowable = new Set(["form", "math", "plaintext", "svg", "template"]);
// Closed by the end tag of an element around them.
const impliedEnd = new Set(["dd", "dt", "li", "optgroup", "option", "p", "rb", "rp", "rt", "rtc"]);
const tableParts = new Set(["caption", "colgroup", "tbody", "td", "tfoot", "th", "thead", "tr"]);
// Start tags that close an open element of these names right before them.
const closedBy: Record<string, string[]> = {
  dd: ["dd", "dt"],
  dt: ["dd", "dt"],
  li: ["li"],
  option: ["option"],
  optgroup: ["option", "optgroup"],
  td: ["td", "th"],
  th: ["td", "th"],
  tr: ["td", "th", "tr"],
};
// Start tags that close an open paragraph.
const closesParagraph = new Set(
  (
    "address article aside blockquote center details dialog dir div dl fieldset figcaption figure footer " +
    "header hgroup hr h1 h2 h3 h4 h5 h6 listing main menu nav ol p pre search section summary table ul"
  ).split(" "),
);

const space = "[\\t\\n\\f\\r ]";
const startTag = new RegExp(
  `<([a-zA-Z][^\\t\\n\\f\\r />]*)(?:${space}+[^\\t\\n\\f\\r "'>/=]+(?:${space}*=${space}*(?:"[^"]*"|'[^']*'|[^\\t\\n\\f\\r "'=<>\`]+))?)*${space}*/?>`,
  "y",
);
const endTag = new RegExp(`</([a-zA-Z][^\\t\\n\\f\\r />]*)${space}*>`, "y");

export class OpenHtml {
  private readonly stack: string[] = [];
  private unknown = false;

  /** True when every element opened so far seems closed. */
  get closed(): boolean {
    return !this.unknown && this.stack.length === 0;
  }

  /** From now on nothing counts as closed. */
  distrust(): void {
    this.unknown = true;
  }

  /** Takes the next raw HTML fragment, in the order of the text. */
  feed(html: string): void {
    let at = 0;
    while (!this.unknown && (at = html.indexOf("<", at)) !== -1) at = this.tokenAt(html, at);
  }

  private get top(): string | undefined {
    return this.stack[this.stack.length - 1];
  }

  // Reads the markup at `at` (a "<") and returns where the text goes on.
  private tokenAt(html: string, at: number): number {
    const next = html[at + 1] ?? "";
    if (html.startsWith("<!--", at)) return this.comment(html, at);
    if (next === "!" || next === "?") {
      // A doctype, a processing instruction or a bogus comment: up to the next ">".
      if (html.startsWith("<![CDATA[", at)) return this.doubt();
      return this.skipTo(html, ">", at + 2);
    }
    if (next === "/") return this.closing(html, at);
    if (!/[a-zA-Z]/.test(next)) return at + 1; // a "<" of the text
    startTag.lastIndex = at;
    const tag = startTag.exec(html);
    if (!tag) return this.doubt();
    const name = tag[1].toLowerCase();
    const after = startTag.lastIndex;
    if (unknowable.has(name)) return this.doubt();
    if (this.top === "p" && closesParagraph.has(name)) this.stack.pop();
    while (this.top !== undefined && closedBy[name]?.includes(this.top)) this.stack.pop();
    if (voidElements.has(name)) return after;
    if (rawTextElements.has(name)) return this.rawText(html, name, after);
    this.stack.push(name);
    return after;
  }

  private comment(html: string, at: number): number {
    const body = at + 4;
    if (html.startsWith(">", body)) return body + 1; // "<!-->"
    if (html.startsWith("->", body)) return body + 2; // "<!--->"
    const end = html.indexOf("-->", body);
    if (end === -1 || html.slice(body, end).includes("--!>")) return this.doubt();
    return end + 3;
  }

  private closing(html: string, at: number): number {
    endTag.lastIndex = at;
    const tag = endTag.exec(html);
    if (!tag) {
      if (html.startsWith("</>", at)) return at + 3;
      // An end tag with more in it, or a bogus comment ("</ x>").
      if (/[a-zA-Z]/.test(html[at + 2] ?? "")) return this.doubt();
      return this.skipTo(html, ">", at + 2);
    }
    const name = tag[1].toLowerCase();
    // With nothing open, an end tag changes nothing that follows.
    if (this.stack.length > 0) {
      if (!this.stack.includes(name)) return this.doubt();
      const implied = tableParts.has(name) || name === "table" ? [impliedEnd, tableParts] : [impliedEnd];
      while (this.top !== name) {
        if (!implied.some((set) => set.has(this.top!))) return this.doubt();
        this.stack.pop();
      }
      this.stack.pop();
    }
    return endTag.lastIndex;
  }

  // The content of a raw-text element runs to its end tag, which must be in the same fragment.
  private rawText(html: string, name: string, from: number): number {
    const end = new RegExp(`</${name}[\\t\\n\\f\\r />]`, "ig");
    end.lastIndex = from;
    const found = end.exec(html);
    if (!found) return this.doubt();
    // Script data has escapes ("<!--" ... "<script>") that move its end.
    if (name === "script" && html.slice(from, found.index).includes("<!--")) return this.doubt();
    endTag.lastIndex = found.index;
    if (!endTag.exec(html)) return this.doubt();
    return endTag.lastIndex;
  }

  private skipTo(html: string, text: string, from: number): number {
    const end = html.indexOf(text, from);
    return end === -1 ? this.doubt() : end + text.length;
  }

  private doubt(): number {
    this.unknown = true;
    return Number.MAX_SAFE_INTEGER;
  }
}
