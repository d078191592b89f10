import { CodeBlock } from "@/components/code-block/code-block";
import { MarkdownRenderer } from "@/components/markdown/markdown-renderer";
import type { KnowledgeItemWithFile } from "@/models/knowledge-item";
import { ItemView, KindBadge } from "./item-view";

export function DocumentationView({ item }: { item: KnowledgeItemWithFile }) {
  const { format, content } = item.knowledgeItem;
  const text = content ?? "";
  return (
    <div className="flex flex-col">
      <ItemView item={item}>{format && <KindBadge>{format}</KindBadge>}</ItemView>
      <div className="max-h-[600px] overflow-auto rounded-lg border">
        {format === "markdown" ? (
          <MarkdownRenderer content={text} />
        ) : format === "html" ? (
          // The source, highlighted; documentation HTML is never rendered.
          <CodeBlock codeBlock={text} language="html" className="p-4" />
        ) : (
          <CodeBlock codeBlock={text} language="text" wrapText className="p-4" />
        )}
      </div>
    </div>
  );
}
