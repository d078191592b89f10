// Where a long markdown text may be cut into slices that parse alone as they do in the whole.
//
// A slice may end right before an ATX heading ("# ...") at the start of a line: such a line
// closes every open block (paragraph, list, quote, table, indented code) unless the text
// before it leaves a fenced code or HTML block open, which would take the line in. The
// parser tells for sure (see markdown-document.ts); this scan only skips the headings that
// plainly sit inside such a block, so that few cuts have to be tried and dropped.

const headingLine = /^#{1,6}(?:[ \t]|$)/;
const fenceOpen = /^ {0,3}(?:(`{3,})[^`]*|(~{3,}).*)$/;
// HTML blocks that may hold blank lines end on their own closing text.
const htmlBlocks: [RegExp, RegExp][] = [
  [/^ {0,3}<(?:script|pre|style|textarea)(?:[\s>]|$)/i, /<\/(?:script|pre|style|textarea)>/i],
  [/^ {0,3}<!--/, /-->/],
  [/^ {0,3}<\?/, /\?>/],
  [/^ {0,3}<![A-Za-z]/, />/],
  [/^ {0,3}<!\[CDATA\[/, /\]\]>/],
];
const otherHtml = /^ {0,3}<[/A-Za-z]/;

/** Offsets of the lines before which the text may be cut, about `size` characters apart. */
export function cutCandidates(text: string, size: number): number[] {
  const cuts: number[] = [];
  if (text.length <= size) return cuts;
  let last = 0;
  let offset = 0;
  let fence: string | null = null; // the fence's marker while inside fenced code
  let htmlEnd: RegExp | null = null; // the closing text while inside such an HTML block
  let inHtml = false; // inside any other HTML block, which ends at a blank line
  for (const rawLine of text.split("\n")) {
    const lineStart = offset;
    offset += rawLine.length + 1;
    const line = rawLine.endsWith("\r") ? rawLine.slice(0, -1) : rawLine;
    if (fence) {
      const closing = line.trim();
      if (closing.length >= fence.length && closing === fence[0].repeat(closing.length)) fence = null;
    } else if (htmlEnd) {
      if (htmlEnd.test(line)) htmlEnd = null;
    } else if (inHtml) {
      if (line.trim() === "") inHtml = false;
    } else if (headingLine.test(line)) {
      if (lineStart - last >= size) {
        cuts.push(lineStart);
        last = lineStart;
      }
    } else {
      const open = fenceOpen.exec(line);
      if (open) {
        fence = open[1] ?? open[2];
      } else {
        const kind = htmlBlocks.find(([opens]) => opens.test(line));
        if (kind) {
          if (!kind[1].test(line.slice(line.indexOf("<") + 1))) htmlEnd = kind[1];
        } else if (otherHtml.test(line)) {
          inHtml = true;
        }
      }
    }
  }
  return cuts;
}
