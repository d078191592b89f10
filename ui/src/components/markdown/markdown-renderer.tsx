import { memo, useEffect, useLayoutEffect, useMemo, useRef, useState } from "react";
import { flushSync } from "react-dom";
import type { RootContent as HastContent } from "hast";
import type { Components } from "react-markdown";
import { cn } from "@/lib/utils";
import {
  CodeHighlighting,
  componentsFor,
  usePreloadedGrammars,
  type MarkdownRendererProps,
} from "./markdown-components";
import { MarkdownDocument } from "./markdown-document";
import { toReact } from "./markdown-pipeline";

export type { MarkdownRendererProps };

// A long text is parsed in parts of about this size (see markdown-document.ts).
const PART_SIZE = 4 * 1024;
// The first screen shows at once; the rest comes in batches, each followed by a frame, so
// the page paints and answers in between. Every frame lays out what the batch added and
// costs some of its own, so after a short first batch, a batch is given as long as the text
// has taken so far, within bounds, or all that is left when that seems to fit in the
// longest: a text takes few batches in all.
const BATCH = { share: 1, minMs: 50, maxMs: 1000 };

interface Shown {
  content: string;
  document: MarkdownDocument;
  chunks: HastContent[][];
  /** Milliseconds a character of the text has taken so far, to size the next batch. */
  msPerCharacter: number;
}

// The first screen: the text up to the first complete nodes.
function startShowing(content: string): Shown {
  const started = performance.now();
  const document = new MarkdownDocument(content, PART_SIZE);
  const nodes: HastContent[] = [];
  let length = 0;
  while (!document.done && nodes.length === 0) {
    const step = document.step();
    nodes.push(...step.nodes);
    length += step.length;
  }
  // Rendering takes about as long again as the parsing measured here.
  const msPerCharacter = (2 * (performance.now() - started)) / Math.max(length, 1);
  return { content, document, chunks: [nodes], msPerCharacter };
}

/** The top-level nodes of `content` shown so far, in chunks, and whether all are. */
function useMarkdownChunks(content: string) {
  const [shown, setShown] = useState(() => startShowing(content));
  const current = shown.content === content ? shown : startShowing(content);
  if (current !== shown) setShown(current);
  const { document, msPerCharacter: firstEstimate } = current;

  useEffect(() => {
    if (document.done) return;
    let frame = 0;
    let timer = 0;
    let msPerCharacter = firstEstimate;
    const began = performance.now();
    let first = true;
    const batch = () => {
      const started = performance.now();
      const rest = document.remaining * msPerCharacter;
      const share = Math.min(Math.max((started - began) * BATCH.share, BATCH.minMs), BATCH.maxMs);
      const budget = first ? BATCH.minMs : rest <= BATCH.maxMs ? rest : share;
      first = false;
      const nodes: HastContent[] = [];
      let length = 0;
      do {
        const step = document.step();
        nodes.push(...step.nodes);
        length += step.length;
      } while (!document.done && length * msPerCharacter < budget);
      if (nodes.length > 0 || document.done) {
        flushSync(() =>
          setShown((before) =>
            before.document === document ? { ...before, chunks: [...before.chunks, nodes] } : before,
          ),
        );
      }
      msPerCharacter = (performance.now() - started) / Math.max(length, 1);
      if (!document.done) next();
    };
    // After the frame that shows what is there.
    const next = () => {
      frame = requestAnimationFrame(() => {
        timer = window.setTimeout(batch, 0);
      });
    };
    next();
    return () => {
      cancelAnimationFrame(frame);
      clearTimeout(timer);
    };
  }, [document, firstEstimate]);

  return { chunks: current.chunks, whole: document.done };
}

// The nearest box around `element` that scrolls its content, or null for the window.
function scrollingBox(element: Element | null): Element | null {
  for (let box = element?.parentElement; box; box = box.parentElement) {
    const { overflowY } = getComputedStyle(box);
    if (overflowY === "auto" || overflowY === "scroll") return box;
  }
  return null;
}

const highlightAtOnce = { atOnce: true };

/** A chunk is made into React elements once. */
const MarkdownChunk = memo(function MarkdownChunk({
  nodes,
  components,
}: {
  nodes: HastContent[];
  components: Components;
}) {
  return toReact(nodes, components);
});

export function MarkdownRenderer({
  content,
  className = "",
  displayLineNumbers = true,
  preloadLanguages = true,
  preserveWhitespace = true,
}: MarkdownRendererProps) {
  usePreloadedGrammars(preloadLanguages);
  const { chunks, whole } = useMarkdownChunks(content);
  const components = componentsFor(displayLineNumbers, preserveWhitespace);
  // The first screen highlights its code at once, later chunks as their code nears the view.
  const element = useRef<HTMLDivElement>(null);
  const [scrollBox, setScrollBox] = useState<Element | null>();
  useLayoutEffect(() => setScrollBox(scrollingBox(element.current)), []);
  const highlightNearView = useMemo(() => ({ atOnce: false, scrollBox }), [scrollBox]);

  return (
    <div
      ref={element}
      className={cn("prose dark:prose-invert max-w-none p-4", className)}
      aria-busy={whole ? undefined : true}
    >
      {chunks.map((nodes, index) => (
        <CodeHighlighting.Provider key={index} value={index === 0 ? highlightAtOnce : highlightNearView}>
          <MarkdownChunk nodes={nodes} components={components} />
        </CodeHighlighting.Provider>
      ))}
    </div>
  );
}
