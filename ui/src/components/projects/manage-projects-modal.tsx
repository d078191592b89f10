import { Settings, TriangleAlert } from "lucide-react";
import { Alert, AlertDescription, AlertTitle } from "@/components/ui/alert";
import { Label } from "@/components/ui/label";
import { Select, SelectOptions, SelectTrigger, SelectValue } from "@/components/ui/select";
import { useModal } from "@/hooks/use-modal";
import { ProjectStore } from "@/stores/project-store";
import { ProjectDialog } from "./project-dialog";
import { ProjectEditForm } from "./project-edit-form";
import { useProjects } from "./use-projects";

export function ManageProjectsModal() {
  const { closeAll } = useModal();
  const { projects, isStored, choose, update, remove } = useProjects();
  const activeProject = ProjectStore((s) => s.activeProject);
  const record = projects.find((project) => project.id === activeProject?.id);

  return (
    <ProjectDialog icon={Settings} title="Manage Projects" description="Update or delete existing projects.">
      {projects.length === 0 ? (
        <Alert variant="destructive">
          <TriangleAlert />
          <AlertTitle>No projects to manage</AlertTitle>
          <AlertDescription>You must create at least one project to manage your projects</AlertDescription>
        </Alert>
      ) : (
        <div className="flex flex-col gap-4">
          <div className="flex flex-col gap-2">
            <Label htmlFor="manage-project-select">Select Project</Label>
            <Select
              value={activeProject?.id ?? ""}
              onValueChange={(id) => choose(projects.find((project) => project.id === id) ?? null)}
            >
              <SelectTrigger id="manage-project-select" className="w-full">
                <SelectValue placeholder="Choose a project to manage" />
              </SelectTrigger>
              <SelectOptions
                options={projects.map((project) => ({
                  value: project.id,
                  label: project.name,
                  disabled: !isStored(project.id),
                }))}
              />
            </Select>
          </div>
          {record && (
            <ProjectEditForm
              project={record}
              onUpdate={(id, values) => {
                update(id, {
                  name: values.name,
                  description: values.description,
                  tags: values.tags ?? [],
                });
                closeAll();
              }}
              onDelete={(id) => {
                remove(id);
                closeAll();
              }}
              onCancel={closeAll}
            />
          )}
        </div>
      )}
    </ProjectDialog>
  );
}
