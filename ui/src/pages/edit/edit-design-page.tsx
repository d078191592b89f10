import { useEffect, useState } from "react";
import { useParams } from "react-router";
import { DesignEditor } from "@/components/design/design-editor";
import { DesignForm, type DesignFormValues } from "@/components/design/design-form";
import { DesignPageFrame, useDesignList } from "@/components/design/design-page";
import { withCollaboratorList, type DrawingScene } from "@/components/design/scene";
import { ErrorAlert } from "@/components/error-alert";
import { DeleteConfirmDialog } from "@/components/items/delete-confirm-dialog";
import { Spinner } from "@/components/spinner";
import { Tabs, TabsContent, TabsList, TabsTrigger } from "@/components/ui/tabs";
import { useJsonFile } from "@/hooks/use-file";
import {
  useDeleteKnowledgeItem,
  useKnowledgeItemWithFile,
  useUpdateKnowledgeItem,
} from "@/hooks/use-knowledge-items";

/** The drawing being edited: a scene, or the text the editor handed back when it was no JSON. */
type Drawing = DrawingScene | string | null;

const sceneText = (drawing: Drawing) =>
  drawing === null ? undefined : typeof drawing === "string" ? drawing : JSON.stringify(drawing);

export function EditDesignPage() {
  const id = useParams().id ?? "";
  const { toList, saveThenList } = useDesignList();
  const query = useKnowledgeItemWithFile(id);
  const item = query.data?.knowledgeItem;
  const file = query.data?.file;
  const filePath = file?.filePath ?? "";
  const isExcalidraw = item?.format === "excalidraw";
  const fileQuery = useJsonFile<DrawingScene>(filePath, { enabled: filePath !== "" });
  const updateItem = useUpdateKnowledgeItem();
  const deleteItem = useDeleteKnowledgeItem();
  const [tab, setTab] = useState("details");
  const [drawing, setDrawing] = useState<Drawing>(null);

  useEffect(() => {
    if (!isExcalidraw || !file || !fileQuery.data) return;
    try {
      console.log("Attempting to load Excalidraw content for fileId:", file.id);
      setDrawing(withCollaboratorList(fileQuery.data));
    } catch (error) {
      console.error("Error processing Excalidraw content:", error);
      setDrawing(null);
    }
  }, [isExcalidraw, file, fileQuery.data]);

  if (query.isLoading) return <Spinner loading fullScreen />;
  if (query.isError || fileQuery.isError) return <ErrorAlert errorMessage="Failed to load design" />;
  if (!item) return <ErrorAlert title="Not Found" errorMessage="Design not found" />;

  const keepDrawing = (text: string) => {
    try {
      setDrawing(JSON.parse(text) as DrawingScene);
      console.log("Excalidraw data saved successfully");
    } catch (error) {
      console.error("Error parsing excalidraw data:", error);
      setDrawing(text);
    }
  };

  const update = async (values: DesignFormValues) => {
    if (!id || !item) return;
    await saveThenList("Error updating design:", () => updateItem.mutateAsync({ id, formData: values }));
  };

  const remove = async () => {
    if (!id) return;
    try {
      await deleteItem.mutateAsync({ id });
      toList();
    } catch (error) {
      console.error("Error deleting design:", error);
    }
  };

  return (
    <DesignPageFrame
      title="Edit Design"
      description="Update your design details or modify the design itself"
      action={
        <DeleteConfirmDialog
          entityName="design"
          entityTitle={item.title || "Untitled Design"}
          onConfirm={remove}
        />
      }
    >
      <Tabs value={tab} onValueChange={setTab} className="min-h-0 flex-1">
        <TabsList>
          <TabsTrigger value="details">Details</TabsTrigger>
          {isExcalidraw && <TabsTrigger value="design">Design</TabsTrigger>}
        </TabsList>
        <TabsContent value="details" className="overflow-auto">
          <DesignForm
            mode="edit"
            source={isExcalidraw ? "excalidraw" : "upload"}
            // The item's stored file, so that details can be saved without a new upload.
            initialValues={{
              title: item.title,
              description: item.description ?? "",
              tags: item.tags ?? [],
              fileId: file?.id,
            }}
            excalidrawData={sceneText(drawing)}
            isSubmitting={updateItem.isPending}
            onSubmit={update}
            onCancel={toList}
          />
        </TabsContent>
        {isExcalidraw && (
          <TabsContent value="design" className="min-h-0 overflow-hidden rounded-md border">
            <DesignTab loading={fileQuery.isLoading} drawing={drawing} onSave={keepDrawing} />
          </TabsContent>
        )}
      </Tabs>
    </DesignPageFrame>
  );
}

function DesignTab({
  loading,
  drawing,
  onSave,
}: {
  loading: boolean;
  drawing: Drawing;
  onSave: (text: string) => void;
}) {
  if (loading) {
    return (
      <div className="flex h-full items-center justify-center">
        <Spinner loading />
      </div>
    );
  }
  if (drawing === null) {
    return (
      <div className="flex h-full flex-col items-center justify-center gap-2 text-center">
        <p className="font-medium">No design content available</p>
        <p className="text-muted-foreground text-sm">Start creating your design by drawing on the canvas</p>
      </div>
    );
  }
  const scene = typeof drawing === "string" ? null : drawing;
  if (!scene?.elements?.length) console.log("Design has no elements, initializing empty canvas");
  return <DesignEditor initialData={scene} onSave={onSave} />;
}
