import type { Control } from "react-hook-form";
import { TagsInput } from "@/components/forms/tags-input";
import {
  FormControl,
  FormDescription,
  FormField,
  FormItem,
  FormLabel,
  FormMessage,
} from "@/components/ui/form";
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
  return (
    <>
      <FormField
        control={control}
        name="name"
        render={({ field }) => (
          <FormItem>
            <FormLabel>Project Name</FormLabel>
            <FormControl>
              <Input placeholder="My Awesome Project" {...field} />
            </FormControl>
            {withHelp && <FormDescription>{help.name}</FormDescription>}
            <FormMessage />
          </FormItem>
        )}
      />
      <FormField
        control={control}
        name="description"
        render={({ field }) => (
          <FormItem>
            <FormLabel>Description</FormLabel>
            <FormControl>
              <Textarea
                placeholder="Describe what this project is about..."
                className="min-h-[100px] resize-none"
                {...field}
                value={field.value ?? ""}
              />
            </FormControl>
            {withHelp && <FormDescription>{help.description}</FormDescription>}
            <FormMessage />
          </FormItem>
        )}
      />
      <FormField
        control={control}
        name="tags"
        render={({ field }) => (
          <FormItem>
            <FormLabel>Tags</FormLabel>
            <FormControl>
              <TagsInput value={field.value} onChange={field.onChange} />
            </FormControl>
            {withHelp && <FormDescription>{help.tags}</FormDescription>}
            <FormMessage />
          </FormItem>
        )}
      />
    </>
  );
}
