import { CodeEditor } from "@/components/forms/code-editor";
import type { KnowledgeItemWithFile } from "@/models/knowledge-item";
import { ItemView, KindBadge } from "./item-view";

export function CodeSnippetView({ item }: { item: KnowledgeItemWithFile }) {
  const { language, content } = item.knowledgeItem;
  return (
    <div className="flex flex-col">
      <ItemView item={item}>{language && <KindBadge>{language}</KindBadge>}</ItemView>
      <div className="max-h-[600px] overflow-auto rounded-lg border">
        <CodeEditor
          value={content ?? ""}
          language={language ?? undefined}
          readOnly
          fontSize={12}
          lineNumbers
        />
      </div>
    </div>
  );
}
