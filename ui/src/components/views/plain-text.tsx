import { useMemo } from "react";
import { cn } from "@/lib/utils";

// Past this size the text is laid out in blocks of about CHUNK characters, each cut right
// after a line break (so the lines stay as they were), and the browser lays out and paints
// only the blocks in view (content-visibility): a megabyte in one text node took seconds
// to lay out.
const CHUNKED_FROM = 32 * 1024;
const CHUNK = 4 * 1024;
// For the height that a block not yet laid out stands for: characters in a line of the
// column and the line's height in pixels.
const LINE_CHARACTERS = 110;
const LINE_HEIGHT = 23;

export function textChunks(text: string, size = CHUNK): string[] {
  const chunks: string[] = [];
  let start = 0;
  while (text.length - start > size) {
    const cut = text.indexOf("\n", start + size);
    if (cut < 0) break;
    chunks.push(text.slice(start, cut + 1));
    start = cut + 1;
  }
  chunks.push(text.slice(start));
  return chunks;
}

const estimatedHeight = (chunk: string) =>
  chunk
    .split("\n")
    .reduce((lines, line) => lines + Math.max(1, Math.ceil(line.length / LINE_CHARACTERS)), 0) * LINE_HEIGHT;

/** Text as written, white space and line breaks kept. */
export function PlainText({ text, className }: { text: string; className?: string }) {
  const chunks = useMemo(() => (text.length > CHUNKED_FROM ? textChunks(text) : null), [text]);
  return (
    <div className={cn("whitespace-pre-wrap", className)}>
      {chunks
        ? chunks.map((chunk, index) => (
            <div
              key={index}
              // Painting is contained to the block, so a long word breaks instead of spilling out.
              className="break-words [content-visibility:auto]"
              style={{ containIntrinsicSize: `auto ${estimatedHeight(chunk)}px` }}
            >
              {chunk}
            </div>
          ))
        : text}
    </div>
  );
}
