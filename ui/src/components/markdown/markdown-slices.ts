// A long markdown text cut into slices that parse to the same blocks one by one as the whole
// text does at once, so that a big document can be parsed and shown a slice at a time (the
// parser's cost grows faster than the text) and a slice that did not change is not parsed
// again.
//
// A slice ends right before an ATX heading ("# ...") at the start of a line, outside any
// fenced code or HTML block: such a heading closes every open block (paragraph,
// list, quote, table, indented code), so the text after it parses alone as it does in the
// whole. Where the text leaves any doubt, it is not cut at all:
// - "]:" anywhere: link references and footnotes are defined for the whole text;
// - a fence or an HTML line indented by one to three blanks: it may open a block at the top
//   level or inside a list item, which only a full parse can tell.

const headingLine = /^#{1,6}(?:[ \t]|$)/;
const ambiguousLine = /^ {1,3}(?:`{3}|~{3}|<)/m;
const fenceOpen = /^(`{3,})[^`]*$|^(~{3,}).*$/;
// HTML blocks that may hold blank lines end on their own closing text.
const htmlBlocks: [RegExp, RegExp][] = [
  [/^<(?:script|pre|style|textarea)(?:[\s>]|$)/i, /<\/(?:script|pre|style|textarea)>/i],
  [/^<!--/, /-->/],
  [/^<\?/, /\?>/],
  [/^<![A-Za-z]/, />/],
  [/^<!\[CDATA\[/, /\]\]>/],
];

/** The text in slices of about `size` characters or more, cut only where it is safe. */
export function markdownSlices(text: string, size: number): string[] {
  if (text.length <= size || text.includes("]:") || ambiguousLine.test(text)) return [text];
  const slices: string[] = [];
  let start = 0;
  let offset = 0;
  let fence: string | null = null; // the fence's marker while inside fenced code
  let htmlEnd: RegExp | null = null; // the closing text while inside an HTML block
  let inHtml = false; // inside any other HTML block, which ends at a blank line
  for (const line of text.split("\n")) {
    const lineStart = offset;
    offset += line.length + 1;
    const blank = line.trim() === "";
    if (fence) {
      const closing = line.trimEnd();
      if (closing.length >= fence.length && closing === fence[0].repeat(closing.length)) fence = null;
    } else if (htmlEnd) {
      if (htmlEnd.test(line)) htmlEnd = null;
    } else if (inHtml) {
      // A paragraph would end at a fence or a closing-text HTML block, an HTML block would
      // hold them: only a full parse can tell.
      if (fenceOpen.test(line) || htmlBlocks.some(([opens]) => opens.test(line))) return [text];
      if (blank) inHtml = false;
    } else if (headingLine.test(line) && lineStart - start >= size) {
      slices.push(text.slice(start, lineStart));
      start = lineStart;
    } else {
      const open = fenceOpen.exec(line);
      if (open) {
        fence = open[1] ?? open[2];
      } else if (line.startsWith("<")) {
        // An HTML block, or inline HTML in a paragraph: either way no cut before a blank line.
        const kind = htmlBlocks.find(([opens]) => opens.test(line));
        if (kind) {
          if (!kind[1].test(line.slice(1))) htmlEnd = kind[1];
        } else {
          inHtml = true;
        }
      }
    }
  }
  slices.push(text.slice(start));
  return slices;
}
