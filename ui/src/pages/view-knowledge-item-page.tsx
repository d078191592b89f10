import type { ComponentType } from "react";
import { useParams } from "react-router";
import { CircleAlert } from "lucide-react";
import { Alert, AlertDescription, AlertTitle } from "@/components/ui/alert";
import { CodeSnippetView } from "@/components/views/code-snippet-view";
import { DesignView } from "@/components/views/design-view";
import { DocumentationView } from "@/components/views/documentation-view";
import { GitHubRepoView } from "@/components/views/github-repo-view";
import { DelayedLoading, ItemLoadErrorCard, ItemLoadingSkeleton } from "@/components/views/item-load-states";
import { LinkView } from "@/components/views/link-view";
import { NoteView } from "@/components/views/note-view";
import { OpenApiView } from "@/components/views/openapi-view";
import { RunbookView } from "@/components/views/runbook/runbook-view";
import { useKnowledgeItemWithFile } from "@/hooks/use-knowledge-items";
import type { KnowledgeItemWithFile } from "@/models/knowledge-item";

const views: Record<string, ComponentType<{ item: KnowledgeItemWithFile }>> = {
  codeSnippet: CodeSnippetView,
  link: LinkView,
  documentation: DocumentationView,
  githubRepo: GitHubRepoView,
  design: DesignView,
  note: NoteView,
  openapi: OpenApiView,
  runbook: RunbookView,
};

/** The view route: the item with its stored file, in the view of its own kind. */
export function ViewKnowledgeItemPage() {
  const id = useParams().id ?? "";
  const query = useKnowledgeItemWithFile(id);

  if (query.isLoading) {
    return (
      <DelayedLoading loading delay={300} minDuration={200}>
        <ItemLoadingSkeleton />
      </DelayedLoading>
    );
  }
  if (query.isError || !query.data) return <ItemLoadErrorCard />;

  const kind = query.data.knowledgeItem.knowledgeItemType;
  const View = Object.hasOwn(views, kind) ? views[kind] : undefined;
  if (!View) {
    return (
      <Alert variant="destructive">
        <CircleAlert />
        <AlertTitle>Invalid Item Type</AlertTitle>
        <AlertDescription>Unknown knowledge item type: {kind}</AlertDescription>
      </Alert>
    );
  }
  return <View item={query.data} />;
}
