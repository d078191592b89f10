import { MarkdownRenderer } from "@/components/markdown/markdown-renderer";
import { Card } from "@/components/ui/card";
import type { KnowledgeItemWithFile } from "@/models/knowledge-item";
import { ItemView, KindBadge } from "./item-view";
import { PlainText } from "./plain-text";

export function NoteView({ item }: { item: KnowledgeItemWithFile }) {
  const { format, content } = item.knowledgeItem;
  const text = content ?? "";
  return (
    <div className="flex flex-col">
      <ItemView item={item}>
        <KindBadge>{format || "plaintext"}</KindBadge>
      </ItemView>
      <Card className="relative max-h-[70vh] overflow-auto py-0">
        <div className="mx-auto w-full max-w-4xl px-6 py-6">
          {format === "markdown" ? (
            <MarkdownRenderer content={text} />
          ) : (
            <PlainText text={text} className="text-sm leading-relaxed" />
          )}
        </div>
        <div className="from-card pointer-events-none sticky bottom-0 h-8 shrink-0 bg-gradient-to-t to-transparent" />
      </Card>
    </div>
  );
}
