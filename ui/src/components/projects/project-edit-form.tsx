import { standardSchemaResolver } from "@hookform/resolvers/standard-schema";
import { Pencil, Trash2, TriangleAlert } from "lucide-react";
import { useEffect, useState } from "react";
import { useForm } from "react-hook-form";
import { useFormSubmission } from "@/components/forms/use-form-submission";
import {
  AlertDialog,
  AlertDialogCancel,
  AlertDialogContent,
  AlertDialogDescription,
  AlertDialogFooter,
  AlertDialogHeader,
  AlertDialogTitle,
  AlertDialogTrigger,
} from "@/components/ui/alert-dialog";
import { Button } from "@/components/ui/button";
import { Form } from "@/components/ui/form";
import { ProjectFormSchema, type ProjectFormData } from "@/models/item-schemas";
import { ProjectFormFields } from "./project-form-fields";
import type { ProjectRecord } from "@/models/project-record";

export interface ProjectEditFormProps {
  project: ProjectRecord;
  onUpdate: (id: string, values: ProjectFormData) => unknown;
  onDelete: (id: string) => unknown;
  onCancel?: () => void;
}

const valuesOf = (project: ProjectRecord): ProjectFormData => ({
  name: project.name,
  description: project.description ?? "",
  tags: project.tags ?? [],
});

export function ProjectEditForm({ project, onUpdate, onDelete, onCancel }: ProjectEditFormProps) {
  const form = useForm<ProjectFormData>({
    resolver: standardSchemaResolver(ProjectFormSchema),
    mode: "onChange",
    defaultValues: valuesOf(project),
  });
  const [confirmOpen, setConfirmOpen] = useState(false);
  const [isDeleting, setIsDeleting] = useState(false);

  useEffect(() => {
    form.reset(valuesOf(project));
  }, [form, project]);

  const { isSubmitting, handleSubmit } = useFormSubmission(
    form,
    (values) => {
      if (project.id) {
        return onUpdate(project.id, {
          name: values.name,
          description: values.description,
          tags: values.tags,
        });
      }
    },
    "Project updated successfully!",
    "Failed to update project. Please try again.",
  );

  const confirmDelete = async () => {
    setIsDeleting(true);
    try {
      await onDelete(project.id);
      setConfirmOpen(false);
    } catch (error) {
      console.error("Error deleting project:", error);
    } finally {
      setIsDeleting(false);
    }
  };

  const busy = isSubmitting || isDeleting;
  return (
    <Form {...form}>
      <form
        aria-label="Project management form"
        onSubmit={form.handleSubmit(() => handleSubmit())}
        className="flex flex-col gap-4"
      >
        <ProjectFormFields control={form.control} />
        <div className="flex items-center justify-between gap-2">
          <AlertDialog open={confirmOpen} onOpenChange={setConfirmOpen}>
            <AlertDialogTrigger asChild>
              <Button type="button" variant="destructive" disabled={busy}>
                <Trash2 />
                Delete Project
              </Button>
            </AlertDialogTrigger>
            <AlertDialogContent>
              <AlertDialogHeader>
                <AlertDialogTitle>Delete "{project.name}"?</AlertDialogTitle>
                <AlertDialogDescription asChild>
                  <div className="flex flex-col gap-2">
                    <span>This action cannot be undone. This will permanently delete:</span>
                    <ul className="list-disc pl-5">
                      <li>The project and all its settings</li>
                      <li>Associations between knowledge items and this project</li>
                    </ul>
                    <span className="flex items-center gap-2 rounded-md bg-amber-500/10 p-2 text-amber-500">
                      <TriangleAlert className="size-4 shrink-0" />
                      Knowledge items themselves will not be deleted.
                    </span>
                  </div>
                </AlertDialogDescription>
              </AlertDialogHeader>
              <AlertDialogFooter>
                <AlertDialogCancel disabled={isDeleting}>Cancel</AlertDialogCancel>
                <Button
                  type="button"
                  variant="destructive"
                  disabled={isDeleting}
                  onClick={() => void confirmDelete()}
                >
                  {isDeleting ? "Deleting..." : "Delete Project"}
                </Button>
              </AlertDialogFooter>
            </AlertDialogContent>
          </AlertDialog>
          <div className="flex gap-2">
            {onCancel && (
              <Button type="button" variant="outline" disabled={busy} onClick={onCancel}>
                Cancel
              </Button>
            )}
            <Button type="submit" disabled={busy || !form.formState.isDirty}>
              <Pencil />
              {isSubmitting ? "Updating..." : "Update Project"}
            </Button>
          </div>
        </div>
      </form>
    </Form>
  );
}
