import { lazy, Suspense } from "react";
import { Skeleton } from "@/components/ui/skeleton";
import { useJsonFile } from "@/hooks/use-file";
import type { KnowledgeItemWithFile } from "@/models/knowledge-item";
import { withCollaboratorList, type DrawingScene } from "@/components/design/scene";
import { FileErrorCard } from "./item-load-states";
import { ItemView, KindBadge } from "./item-view";

// The drawing canvas is large; it loads with the first design shown.
const DesignViewer = lazy(() => import("./design-viewer"));

const isEmptyScene = (data: unknown) =>
  data == null || (typeof data === "object" && Object.keys(data).length === 0);

export function DesignView({ item }: { item: KnowledgeItemWithFile }) {
  const filePath = item.file?.filePath ?? "";
  const scene = useJsonFile<DrawingScene>(filePath, { enabled: !!filePath });
  const header = (
    <ItemView item={item}>
      <KindBadge>{item.knowledgeItem.format || "excalidraw"}</KindBadge>
    </ItemView>
  );

  if (scene.isLoading) {
    return (
      <div className="flex flex-col">
        {header}
        <Skeleton data-testid="design-loading" className="h-[600px] w-full" />
      </div>
    );
  }
  if (scene.isError) return <FileErrorCard title="Error Loading Design" filePath={filePath} />;
  if (isEmptyScene(scene.data)) {
    return (
      <div className="flex flex-col">
        {header}
        <div className="flex h-[600px] flex-col items-center justify-center gap-1 rounded-lg border text-center">
          <p className="font-medium">No design content available</p>
          <p className="text-muted-foreground text-sm">This design appears to be empty</p>
        </div>
      </div>
    );
  }
  return (
    <div className="flex flex-col">
      {header}
      <div className="h-[600px] overflow-hidden rounded-lg border">
        <Suspense fallback={<Skeleton className="h-full w-full" />}>
          <DesignViewer
            key={item.knowledgeItem.id}
            initialData={withCollaboratorList(scene.data!)}
            showUI={false}
          />
        </Suspense>
      </div>
    </div>
  );
}
