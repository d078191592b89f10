import { useState } from "react";
import { FolderOpen } from "lucide-react";
import { DesignEditor } from "@/components/design/design-editor";
import { DesignForm, type DesignFormValues } from "@/components/design/design-form";
import { supportedFormatsText } from "@/components/design/design-files";
import { DesignPageFrame, useDesignList } from "@/components/design/design-page";
import { Card, CardContent, CardDescription, CardHeader, CardTitle } from "@/components/ui/card";
import { Tabs, TabsContent, TabsList, TabsTrigger } from "@/components/ui/tabs";
import { useCreateKnowledgeItem } from "@/hooks/use-knowledge-items";
import { KnowledgeItemType } from "@/models/knowledge-item-type";

type DesignTab = "create" | "upload" | "details";

export function CreateDesignPage() {
  const { toList, saveThenList } = useDesignList();
  const createItem = useCreateKnowledgeItem();
  const [tab, setTab] = useState<DesignTab>("create");
  const [sceneText, setSceneText] = useState("");

  const keepScene = (text: string) => {
    setSceneText(text);
    setTab("details");
  };

  const create = async (values: DesignFormValues) => {
    if (createItem.isPending) return;
    await saveThenList("Error creating design:", () =>
      createItem.mutateAsync({
        knowledgeItemType: KnowledgeItemType.Design,
        formData: { ...values, content: sceneText },
      }),
    );
  };

  const form = (source: "upload" | "excalidraw") => (
    <DesignForm
      mode="create"
      source={source}
      excalidrawData={source === "excalidraw" ? sceneText : undefined}
      isSubmitting={createItem.isPending}
      onSubmit={create}
      onCancel={toList}
    />
  );

  return (
    <DesignPageFrame
      title="Create Design"
      description="Create a new design using Excalidraw or upload an existing design file"
    >
      <Tabs value={tab} onValueChange={(value) => setTab(value as DesignTab)} className="min-h-0 flex-1">
        <TabsList>
          <TabsTrigger value="create">Create Design</TabsTrigger>
          <TabsTrigger value="upload">Upload Design</TabsTrigger>
          <TabsTrigger value="details" disabled={!sceneText && tab !== "upload"}>
            Details
          </TabsTrigger>
        </TabsList>
        <TabsContent value="create" className="max-h-[1000px] min-h-0 overflow-hidden rounded-md border">
          <DesignEditor onSave={keepScene} />
        </TabsContent>
        <TabsContent value="upload" className="max-h-[1000px] overflow-auto">
          <Card>
            <CardHeader>
              <CardTitle>Upload Design</CardTitle>
              <CardDescription>Upload a design file to add to your knowledge base.</CardDescription>
            </CardHeader>
            <CardContent className="flex flex-col gap-4">
              <div className="flex flex-col items-center gap-4 rounded-lg border-2 border-dashed p-6">
                <FolderOpen className="text-muted-foreground size-10" />
                <div className="text-center">
                  <p className="font-medium">Upload a design file</p>
                  <p className="text-muted-foreground text-sm">Select a file to upload and add details</p>
                </div>
                {form("upload")}
              </div>
              <div className="text-muted-foreground text-sm">
                <p>Supported file types: {supportedFormatsText}</p>
                <p>Maximum file size: 10MB</p>
              </div>
            </CardContent>
          </Card>
        </TabsContent>
        <TabsContent value="details" className="max-h-[1000px] overflow-auto">
          {sceneText ? (
            form("excalidraw")
          ) : (
            <p className="text-muted-foreground">
              Create a design first using the Excalidraw canvas to add details.
            </p>
          )}
        </TabsContent>
      </Tabs>
    </DesignPageFrame>
  );
}
