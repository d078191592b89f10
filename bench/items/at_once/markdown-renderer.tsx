// The markdown view as it was before it took long texts in parts: react-markdown renders the
// whole text at once, with the same plugins, elements and sanitiser. build_at_once.sh builds
// the program with this file in place of ui/src/components/markdown/markdown-renderer.tsx.
import ReactMarkdown from "react-markdown";
import rehypeRaw from "rehype-raw";
import rehypeSanitize from "rehype-sanitize";
import remarkBreaks from "remark-breaks";
import remarkGfm from "remark-gfm";
import { cn } from "@/lib/utils";
import { componentsFor, usePreloadedGrammars, type MarkdownRendererProps } from "./markdown-components";
import { markdownSanitizeSchema } from "./sanitize-schema";

export function MarkdownRenderer({
  content,
  className = "",
  displayLineNumbers = true,
  preloadLanguages = true,
  preserveWhitespace = true,
}: MarkdownRendererProps) {
  usePreloadedGrammars(preloadLanguages);
  return (
    <div className={cn("prose dark:prose-invert max-w-none p-4", className)}>
      <ReactMarkdown
        remarkPlugins={[remarkGfm, remarkBreaks]}
        rehypePlugins={[rehypeRaw, [rehypeSanitize, markdownSanitizeSchema]]}
        components={componentsFor(displayLineNumbers, preserveWhitespace)}
      >
        {content}
      </ReactMarkdown>
    </div>
  );
}
