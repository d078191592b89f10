import { createContext, useContext, useEffect, type MouseEvent } from "react";
import type { Components } from "react-markdown";
import { useInView } from "react-intersection-observer";
import { CodeBlock, CodeBlockOutline } from "@/components/code-block/code-block";
import { loadLanguage } from "@/components/code-block/languages";
import { openExternal } from "@/lib/shell";
import { cn } from "@/lib/utils";
import { markdownIdPrefix } from "./sanitize-schema";

export interface MarkdownRendererProps {
  content: string;
  className?: string;
  displayLineNumbers?: boolean;
  preloadLanguages?: boolean;
  preserveWhitespace?: boolean;
}

const preloaded = ["typescript", "css", "sql"];

/** Loads the grammars most code blocks use on mount, when `preload` is set. */
export function usePreloadedGrammars(preload: boolean) {
  useEffect(() => {
    if (!preload) return;
    for (const language of preloaded) {
      loadLanguage(language).catch((error: unknown) =>
        console.warn(`Failed to preload the ${language} grammar:`, error),
      );
    }
  }, [preload]);
}

const externalAddress = /^(https?:|mailto:|tel:)/i;

// Links never navigate the window: web, mail and phone addresses go to the system's handler,
// and a link to a place in the text (a footnote) scrolls there.
function openLink(event: MouseEvent<HTMLAnchorElement>) {
  if (event.defaultPrevented) return; // the shell's own link script has taken it
  event.preventDefault();
  const href = event.currentTarget.getAttribute("href") ?? "";
  if (href.startsWith("#")) {
    // The sanitiser prefixes every id, so a target is found under its prefixed name too.
    const id = decodeURIComponent(href.slice(1));
    const target = document.getElementById(id) ?? document.getElementById(`${markdownIdPrefix}${id}`);
    target?.scrollIntoView({ behavior: "smooth" });
    return;
  }
  if (!externalAddress.test(href)) return;
  openExternal(href).catch((error: unknown) => console.error("Failed to open external link:", error));
}

/**
 * How the code blocks inside highlight: at once, or once they come near the view of the
 * scrolling box (null: the window; undefined: not known yet). Highlighting is most of the cost
 * of rendering a long text; a block far from the view shows its lines in plain text, at the
 * same size, until then.
 */
export const CodeHighlighting = createContext<{ atOnce: boolean; scrollBox?: Element | null }>({
  atOnce: true,
});

// How far outside the scrolling box a block highlights: a screen or two ahead of a scroll.
const nearView = "1200px 0px";

function MarkdownCodeBlock({
  code,
  language,
  displayLineNumbers,
}: {
  code: string;
  language: string;
  displayLineNumbers: boolean;
}) {
  const { atOnce, scrollBox } = useContext(CodeHighlighting);
  const { ref, inView } = useInView({
    root: scrollBox,
    rootMargin: nearView,
    triggerOnce: true,
    skip: atOnce || scrollBox === undefined,
    fallbackInView: true,
  });
  if (atOnce || inView) {
    return <CodeBlock codeBlock={code} language={language} displayLineNumbers={displayLineNumbers} />;
  }
  return <CodeBlockOutline ref={ref} codeBlock={code} displayLineNumbers={displayLineNumbers} />;
}

// The sanitised attributes (ids of footnotes, task-list classes, alignment) pass through to
// each element; only react-markdown's own `node` is dropped.
function markdownComponents(displayLineNumbers: boolean, preserveWhitespace: boolean): Components {
  return {
    code({ node: _node, className, children, ...props }) {
      const language = /language-(\w+)/.exec(className ?? "")?.[1];
      if (language) {
        return (
          <MarkdownCodeBlock
            code={String(children).replace(/\n$/, "")}
            language={language}
            displayLineNumbers={displayLineNumbers}
          />
        );
      }
      return (
        <code {...props} className={cn("bg-muted rounded px-1.5 py-0.5 font-mono text-sm", className)}>
          {children}
        </code>
      );
    },
    p: ({ node: _node, className, ...props }) => (
      <p {...props} className={cn("my-3", preserveWhitespace && "whitespace-pre-wrap", className)} />
    ),
    div: ({ node: _node, className, ...props }) => (
      <div
        {...props}
        className={cn(
          "prose prose-invert",
          preserveWhitespace && "break-words whitespace-pre-wrap",
          className,
        )}
      />
    ),
    h1: ({ node: _node, className, ...props }) => (
      <h1 {...props} className={cn("text-primary mt-6 mb-4 border-b pb-2 text-3xl font-bold", className)} />
    ),
    h2: ({ node: _node, className, ...props }) => (
      <h2 {...props} className={cn("text-primary/90 mt-5 mb-3 text-2xl font-semibold", className)} />
    ),
    h3: ({ node: _node, className, ...props }) => (
      <h3 {...props} className={cn("text-primary/80 mt-4 mb-2 text-xl font-semibold", className)} />
    ),
    h4: ({ node: _node, className, ...props }) => (
      <h4 {...props} className={cn("text-primary/70 mt-3 mb-2 text-lg font-medium", className)} />
    ),
    ul: ({ node: _node, className, ...props }) => (
      <ul {...props} className={cn("my-3 ml-6 list-disc space-y-1", className)} />
    ),
    ol: ({ node: _node, className, ...props }) => (
      <ol {...props} className={cn("my-3 ml-6 list-decimal space-y-1", className)} />
    ),
    li: ({ node: _node, className, ...props }) => <li {...props} className={cn("pl-1", className)} />,
    pre: ({ node: _node, className, ...props }) => (
      <pre {...props} className={cn("my-3 overflow-x-auto rounded-lg bg-black/30 p-4", className)} />
    ),
    a: ({ node: _node, className, ...props }) => (
      <a {...props} onClick={openLink} className={cn("text-primary hover:underline", className)} />
    ),
    img: ({ node: _node, src, alt, title, className, ...props }) => (
      <img
        {...props}
        src={typeof src === "string" ? src : undefined}
        alt={alt ?? "Image"}
        title={title ?? alt ?? "Image"}
        loading="lazy"
        className={cn("max-w-full rounded-lg", className)}
        onError={(event) => {
          event.currentTarget.style.display = "none";
        }}
      />
    ),
    blockquote: ({ node: _node, className, ...props }) => (
      <blockquote
        {...props}
        className={cn("my-3 border-l-4 border-slate-600 bg-slate-900/60 py-1 pl-4 italic", className)}
      />
    ),
    table: ({ node: _node, className, ...props }) => (
      <div className="my-3 overflow-x-auto">
        <table {...props} className={cn("w-full border-collapse", className)} />
      </div>
    ),
    thead: ({ node: _node, className, ...props }) => (
      <thead {...props} className={cn("bg-slate-800", className)} />
    ),
    th: ({ node: _node, className, ...props }) => (
      <th {...props} className={cn("border border-slate-700 px-3 py-2 text-left font-semibold", className)} />
    ),
    tr: ({ node: _node, className, ...props }) => (
      <tr {...props} className={cn("even:bg-slate-800/40", className)} />
    ),
    td: ({ node: _node, className, ...props }) => (
      <td {...props} className={cn("border border-slate-700 px-3 py-2", className)} />
    ),
    hr: ({ node: _node, className, ...props }) => (
      <hr {...props} className={cn("my-6 border-slate-700", className)} />
    ),
  };
}

// The element table for each of the four option pairs, made once: a new table on every
// render would give React new element types, and so a new tree, for the same text.
const componentTables = new Map<string, Components>();
export function componentsFor(displayLineNumbers: boolean, preserveWhitespace: boolean): Components {
  const key = `${displayLineNumbers}/${preserveWhitespace}`;
  let table = componentTables.get(key);
  if (!table) {
    table = markdownComponents(displayLineNumbers, preserveWhitespace);
    componentTables.set(key, table);
  }
  return table;
}
