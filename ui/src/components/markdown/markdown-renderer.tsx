import { useEffect, type MouseEvent } from "react";
import ReactMarkdown, { type Components } from "react-markdown";
import rehypeRaw from "rehype-raw";
import rehypeSanitize from "rehype-sanitize";
import remarkBreaks from "remark-breaks";
import remarkGfm from "remark-gfm";
import { CodeBlock } from "@/components/code-block/code-block";
import { loadLanguage } from "@/components/code-block/languages";
import { openExternal } from "@/lib/shell";
import { cn } from "@/lib/utils";
import { markdownSanitizeSchema } from "./sanitize-schema";

export interface MarkdownRendererProps {
  content: string;
  className?: string;
  displayLineNumbers?: boolean;
  preloadLanguages?: boolean;
  preserveWhitespace?: boolean;
}

const preloaded = ["typescript", "css", "sql"];
const externalAddress = /^(https?:|mailto:|tel:)/i;

// Links never navigate the window: web, mail and phone addresses go to the system's handler.
function openLink(event: MouseEvent<HTMLAnchorElement>) {
  if (event.defaultPrevented) return; // the shell's own link script has taken it
  event.preventDefault();
  const href = event.currentTarget.getAttribute("href") ?? "";
  if (!externalAddress.test(href)) return;
  openExternal(href).catch((error: unknown) => console.error("Failed to open external link:", error));
}

function markdownComponents(displayLineNumbers: boolean, preserveWhitespace: boolean): Components {
  return {
    code({ className, children }) {
      const language = /language-(\w+)/.exec(className ?? "")?.[1];
      if (language) {
        return (
          <CodeBlock
            codeBlock={String(children).replace(/\n$/, "")}
            language={language}
            displayLineNumbers={displayLineNumbers}
          />
        );
      }
      return (
        <code className="bg-muted rounded px-1.5 py-0.5 font-mono text-sm">{children}</code>
      );
    },
    p: ({ children }) => (
      <p className={cn("my-3", preserveWhitespace && "whitespace-pre-wrap")}>{children}</p>
    ),
    div: ({ children }) => (
      <div className={cn("prose prose-invert", preserveWhitespace && "break-words whitespace-pre-wrap")}>
        {children}
      </div>
    ),
    h1: ({ children }) => (
      <h1 className="text-primary mt-6 mb-4 border-b pb-2 text-3xl font-bold">{children}</h1>
    ),
    h2: ({ children }) => <h2 className="text-primary/90 mt-5 mb-3 text-2xl font-semibold">{children}</h2>,
    h3: ({ children }) => <h3 className="text-primary/80 mt-4 mb-2 text-xl font-semibold">{children}</h3>,
    h4: ({ children }) => <h4 className="text-primary/70 mt-3 mb-2 text-lg font-medium">{children}</h4>,
    ul: ({ children, className }) => (
      <ul className={cn("my-3 ml-6 list-disc space-y-1", className)}>{children}</ul>
    ),
    ol: ({ children, className }) => (
      <ol className={cn("my-3 ml-6 list-decimal space-y-1", className)}>{children}</ol>
    ),
    li: ({ children, className }) => <li className={cn("pl-1", className)}>{children}</li>,
    pre: ({ children }) => <pre className="my-3 overflow-x-auto rounded-lg bg-black/30 p-4">{children}</pre>,
    a: ({ children, href, title }) => (
      <a href={href} title={title} onClick={openLink} className="text-primary hover:underline">
        {children}
      </a>
    ),
    img: ({ src, alt, title }) => (
      <img
        src={typeof src === "string" ? src : undefined}
        alt={alt ?? "Image"}
        title={title ?? alt ?? "Image"}
        loading="lazy"
        className="max-w-full rounded-lg"
        onError={(event) => {
          event.currentTarget.style.display = "none";
        }}
      />
    ),
    blockquote: ({ children }) => (
      <blockquote className="my-3 border-l-4 border-slate-600 bg-slate-900/60 py-1 pl-4 italic">
        {children}
      </blockquote>
    ),
    table: ({ children }) => (
      <div className="my-3 overflow-x-auto">
        <table className="w-full border-collapse">{children}</table>
      </div>
    ),
    thead: ({ children }) => <thead className="bg-slate-800">{children}</thead>,
    th: ({ children, style }) => (
      <th className="border border-slate-700 px-3 py-2 text-left font-semibold" style={style}>
        {children}
      </th>
    ),
    tbody: ({ children }) => <tbody>{children}</tbody>,
    tr: ({ children }) => <tr className="even:bg-slate-800/40">{children}</tr>,
    td: ({ children, style }) => (
      <td className="border border-slate-700 px-3 py-2" style={style}>
        {children}
      </td>
    ),
    hr: () => <hr className="my-6 border-slate-700" />,
  };
}

export function MarkdownRenderer({
  content,
  className = "",
  displayLineNumbers = true,
  preloadLanguages = true,
  preserveWhitespace = true,
}: MarkdownRendererProps) {
  useEffect(() => {
    if (!preloadLanguages) return;
    for (const language of preloaded) {
      loadLanguage(language).catch((error: unknown) =>
        console.warn(`Failed to preload the ${language} grammar:`, error),
      );
    }
  }, [preloadLanguages]);

  return (
    <div className={cn("prose dark:prose-invert max-w-none p-4", className)}>
      <ReactMarkdown
        remarkPlugins={[remarkGfm, remarkBreaks]}
        rehypePlugins={[rehypeRaw, [rehypeSanitize, markdownSanitizeSchema]]}
        components={markdownComponents(displayLineNumbers, preserveWhitespace)}
      >
        {content}
      </ReactMarkdown>
    </div>
  );
}
