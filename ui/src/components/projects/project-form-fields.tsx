import type { Control } from "react-hook-form";
import { ItemFormField } from "@/components/forms/item-form-field";
import { TagsInput } from "@/components/forms/tags-input";
import { Input } from "@/components/ui/input";
import { Textarea } from "@/components/ui/textarea";
import type { ProjectFormData } from "@/models/item-schemas";

const help = {
  name: "Choose a descriptive name for your project",
  description: "Optional brief description of your project",
  tags: "Add tags for additional context",
};

/** Name, description and tags of a project; the create dialog shows help under each. */
export function ProjectFormFields({
  control,
  withHelp = false,
}: {
  control: Control<ProjectFormData>;
  withHelp?: boolean;
}) {
  const helpFor = (name: keyof typeof help) => (withHelp ? help[name] : undefined);
  return (
    <>
      <ItemFormField control={control} name="name" label="Project Name" description={helpFor("name")}>
        {(field) => <Input placeholder="My Awesome Project" {...field} />}
      </ItemFormField>
      <ItemFormField
        control={control}
        name="description"
        label="Description"
        description={helpFor("description")}
      >
        {(field) => (
          <Textarea
            placeholder="Describe what this project is about..."
            className="min-h-[100px] resize-none"
            {...field}
            value={field.value ?? ""}
          />
        )}
      </ItemFormField>
      <ItemFormField control={control} name="tags" label="Tags" description={helpFor("tags")}>
        {(field) => <TagsInput value={field.value} onChange={field.onChange} />}
      </ItemFormField>
    </>
  );
}
