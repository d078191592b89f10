import { CodeBlock } from "@/components/code-block/code-block";
import type { KnowledgeItemWithFile } from "@/models/knowledge-item";
import { ItemView, KindBadge } from "./item-view";

export function CodeSnippetView({ item }: { item: KnowledgeItemWithFile }) {
  const { language, content } = item.knowledgeItem;
  return (
    <div className="flex flex-col">
      <ItemView item={item}>{language && <KindBadge>{language}</KindBadge>}</ItemView>
      <div className="max-h-[600px] overflow-auto rounded-lg border">
        <CodeBlock codeBlock={content ?? ""} language={language} displayLineNumbers className="p-4" />
      </div>
    </div>
  );
}
