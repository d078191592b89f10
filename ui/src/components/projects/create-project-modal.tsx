import { standardSchemaResolver } from "@hookform/resolvers/standard-schema";
import { FolderPlus } from "lucide-react";
import { useForm } from "react-hook-form";
import { Button } from "@/components/ui/button";
import { Form } from "@/components/ui/form";
import { useModal } from "@/hooks/use-modal";
import { ProjectFormSchema, type ProjectFormData } from "@/models/item-schemas";
import { ProjectDialog } from "./project-dialog";
import { ProjectFormFields } from "./project-form-fields";
import { useProjects } from "./use-projects";

export function CreateProjectModal() {
  const { closeAll } = useModal();
  const { create } = useProjects();
  const form = useForm<ProjectFormData>({
    resolver: standardSchemaResolver(ProjectFormSchema),
    mode: "onChange",
    defaultValues: { name: "", description: "", tags: [] },
  });
  const { isSubmitting } = form.formState;

  const onSubmit = (values: ProjectFormData) => {
    try {
      create(values);
      closeAll();
    } catch (error) {
      console.error("Error creating project:", error);
    }
  };

  return (
    <ProjectDialog
      icon={FolderPlus}
      title="Create New Project"
      description="Projects help you organize related knowledge items and resources."
    >
      <Form {...form}>
        <form onSubmit={form.handleSubmit(onSubmit)} className="flex flex-col gap-4">
          <ProjectFormFields control={form.control} withHelp />
          <div className="flex justify-end gap-2">
            <Button type="button" variant="outline" disabled={isSubmitting} onClick={closeAll}>
              Cancel
            </Button>
            <Button type="submit" disabled={isSubmitting}>
              {isSubmitting ? "Creating..." : "Create Project"}
            </Button>
          </div>
        </form>
      </Form>
    </ProjectDialog>
  );
}
