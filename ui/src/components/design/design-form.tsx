import { useState } from "react";
import type { z } from "zod";
import { File, FolderOpen, Loader2, Save, X } from "lucide-react";
import { toast } from "sonner";
import { useItemForm } from "@/components/forms/use-item-form";
import { DescriptionField, TagsField, TitleField } from "@/components/item-forms/item-fields";
import { Button } from "@/components/ui/button";
import { Form, FormDescription, FormField, FormItem, FormLabel, FormMessage } from "@/components/ui/form";
import { useAddFile } from "@/hooks/use-knowledge-items";
import { openFileDialog, saveFileDialog, writeTextFile } from "@/lib/shell";
import { DesignSchema, type DesignFormData } from "@/models/item-schemas";
import {
  DesignFileFormat,
  drawingFileName,
  fileNameOf,
  isSupportedDesignFile,
  supportedFormatsText,
  titleFromFileName,
} from "./design-files";

/** The design schema's parsed values: what a valid submit hands over. */
export type DesignFormValues = z.output<typeof DesignSchema>;

export interface DesignFormProps {
  /** Completes when the item is saved; fails when the save failed. */
  onSubmit: (values: DesignFormValues) => Promise<void>;
  onCancel?: () => void;
  isSubmitting?: boolean;
  initialValues?: Partial<Pick<DesignFormData, "title" | "description" | "tags" | "fileId">>;
  mode?: "create" | "edit";
  source?: "upload" | "excalidraw";
  /** The scene text that "Save Excalidraw Design" writes to a file. */
  excalidrawData?: string;
}

interface ShownFile {
  name: string;
  path?: string;
  fileId: string;
}

const changed = { shouldValidate: true, shouldDirty: true } as const;

export function DesignForm({
  onSubmit,
  onCancel,
  isSubmitting = false,
  initialValues,
  mode = "create",
  source = "upload",
  excalidrawData,
}: DesignFormProps) {
  const form = useItemForm(DesignSchema, {
    title: initialValues?.title ?? "",
    description: initialValues?.description ?? "",
    tags: initialValues?.tags ?? [],
    fileId: initialValues?.fileId ?? "",
  });
  const addFile = useAddFile();
  const startingFile =
    mode === "edit" && initialValues?.fileId
      ? { name: "Previously uploaded file", fileId: initialValues.fileId }
      : null;
  const [shownFile, setShownFile] = useState<ShownFile | null>(startingFile);
  const [error, setError] = useState<string | null>(null);
  const [working, setWorking] = useState(false);

  const busy = isSubmitting || addFile.isPending || working;
  const { isValid, isDirty } = form.formState;
  const excalidrawSource = source === "excalidraw";

  // Copies the file into the application's storage and attaches it; an empty title
  // becomes the file's name.
  const store = async (path: string, name: string, what: "file" | "Excalidraw file") => {
    console.log(`Uploading ${what}:`, path, name);
    const fileId = await addFile.mutateAsync({ filePath: path, originalName: name });
    console.log(`${what[0].toUpperCase()}${what.slice(1)} uploaded successfully, fileId:`, fileId);
    form.setValue("fileId", fileId, changed);
    setShownFile({ name, path, fileId });
    if (!form.getValues("title")) form.setValue("title", titleFromFileName(name), changed);
  };

  // Runs one file step with the busy mark; a failure is logged and shown in the error box.
  const fileStep = async (step: () => Promise<void>, logText: string, errorText: string) => {
    setError(null);
    setWorking(true);
    try {
      await step();
    } catch (failure) {
      console.error(logText, failure);
      setError(errorText);
    } finally {
      setWorking(false);
    }
  };

  const browse = () =>
    fileStep(
      async () => {
        const path = await openFileDialog({
          title: "Select Design File",
          multiple: false,
          filters: [
            { name: "Design Files", extensions: [...DesignFileFormat] },
            { name: "All Files", extensions: ["*"] },
          ],
        });
        if (!path) return;
        const name = fileNameOf(path);
        if (!isSupportedDesignFile(name)) {
          setError(`Unsupported file format. Supported formats: ${supportedFormatsText}`);
          return;
        }
        await store(path, name, "file");
      },
      "Error uploading file:",
      "Failed to upload file. Please try again.",
    );

  const saveDrawing = () => {
    if (!excalidrawData) {
      setError("No Excalidraw data to save. Please create a design first.");
      return;
    }
    return fileStep(
      async () => {
        const path = await saveFileDialog({
          title: "Save Excalidraw Design",
          defaultPath: drawingFileName(form.getValues("title")),
          filters: [
            { name: "Excalidraw Files", extensions: ["excalidraw"] },
            { name: "JSON Files", extensions: ["json"] },
          ],
        });
        if (!path) return;
        await writeTextFile(path, excalidrawData);
        await store(path, fileNameOf(path), "Excalidraw file");
      },
      "Error saving/uploading Excalidraw file:",
      "Failed to save Excalidraw file. Please try again.",
    );
  };

  const replaceFile = () => {
    setShownFile(null);
    setError(null);
    form.setValue("fileId", "", changed);
  };

  const submit = form.handleSubmit(async (values) => {
    try {
      await onSubmit(values);
      toast.success(mode === "create" ? "Design created successfully!" : "Design updated successfully!");
    } catch (failure) {
      toast.error(mode === "create" ? "Failed to create design" : "Failed to update design");
      console.error("Error submitting design:", failure);
    }
  });

  return (
    <Form {...form}>
      <form onSubmit={submit} className="mx-auto flex w-full max-w-2xl flex-col gap-6">
        <TitleField
          placeholder="Enter a title for your design"
          description="A clear title helps you find this design later"
          disabled={busy}
        />
        <DescriptionField
          placeholder="Add a description or notes about this design"
          description="Provide context or usage notes for this design"
          disabled={busy}
        />
        <TagsField description="Tags help organize and find your designs later" />
        <FormField
          control={form.control}
          name="fileId"
          render={() => (
            <FormItem>
              <FormLabel>{excalidrawSource ? "Design File *" : "Upload Design File *"}</FormLabel>
              {shownFile ? (
                <div className="flex items-start gap-3 rounded-md border p-3">
                  <File className="text-muted-foreground mt-0.5 size-5 shrink-0" />
                  <div className="flex min-w-0 flex-col gap-1 text-sm">
                    <span className="font-medium break-all">{shownFile.name}</span>
                    {shownFile.path && (
                      <span className="text-muted-foreground break-all">{shownFile.path}</span>
                    )}
                    <span>
                      File ID: <span className="font-mono text-green-500">{shownFile.fileId}</span>
                    </span>
                    {!excalidrawSource && (
                      <Button
                        type="button"
                        variant="link"
                        className="h-auto w-fit p-0"
                        disabled={busy}
                        onClick={replaceFile}
                      >
                        Replace file
                      </Button>
                    )}
                  </div>
                </div>
              ) : excalidrawSource ? (
                <>
                  <Button
                    type="button"
                    variant="outline"
                    className="w-full"
                    disabled={busy || !excalidrawData}
                    onClick={() => void saveDrawing()}
                  >
                    <Save /> Save Excalidraw Design
                  </Button>
                  {!excalidrawData && (
                    <p className="text-muted-foreground text-sm">
                      Create your design using the Excalidraw canvas above, then save it here.
                    </p>
                  )}
                </>
              ) : (
                <Button
                  type="button"
                  variant="outline"
                  className="w-full"
                  disabled={busy}
                  onClick={() => void browse()}
                >
                  <FolderOpen /> Browse for Design File
                </Button>
              )}
              {!shownFile && (
                <FormDescription>
                  {excalidrawSource
                    ? "Your design has been saved in Excalidraw format"
                    : `Supported formats: ${supportedFormatsText}`}
                </FormDescription>
              )}
              <FormMessage />
            </FormItem>
          )}
        />
        {error && (
          <div className="bg-destructive/10 text-destructive rounded-md border border-destructive/30 p-3 text-sm">
            {error}
          </div>
        )}
        {working && (
          <div className="rounded-md border border-blue-500/30 bg-blue-500/10 p-3 text-sm text-blue-400">
            {excalidrawSource ? "Saving and uploading design..." : "Uploading file..."}
          </div>
        )}
        <div className="flex justify-end gap-2">
          {onCancel && (
            <Button type="button" variant="outline" disabled={busy} onClick={onCancel}>
              <X /> Cancel
            </Button>
          )}
          <Button type="submit" disabled={busy || !isValid || (mode === "edit" && !isDirty)}>
            {busy ? <Loader2 className="animate-spin" /> : <Save />}
            {busy ? "Saving..." : mode === "create" ? "Create Design" : "Update Design"}
          </Button>
        </div>
      </form>
    </Form>
  );
}
