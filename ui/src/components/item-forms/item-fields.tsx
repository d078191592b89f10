import type { ReactNode } from "react";
import { useFormContext, type FieldValues, type Path } from "react-hook-form";
import { ItemFormField } from "@/components/forms/item-form-field";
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
import { Select, SelectOptions, SelectTrigger, SelectValue, type SelectOption } from "@/components/ui/select";
import { Textarea } from "@/components/ui/textarea";
import { cn } from "@/lib/utils";

// The fields that several item forms share. Each reads the form from the surrounding
// <Form>, so one field set serves a kind's create page and its edit page alike.

/** Two fields side by side on wide screens, stacked on narrow ones. */
export function FieldRow({ children }: { children: ReactNode }) {
  return <div className="grid gap-6 md:grid-cols-2">{children}</div>;
}

interface TextFieldProps {
  placeholder: string;
  description: string;
  disabled?: boolean;
}

export function TitleField({ placeholder, description, disabled }: TextFieldProps) {
  const { control } = useFormContext<{ title: string }>();
  return (
    <ItemFormField control={control} name="title" label="Title *" description={description}>
      {(field) => (
        <Input placeholder={placeholder} disabled={disabled} {...field} value={field.value ?? ""} />
      )}
    </ItemFormField>
  );
}

export function DescriptionField({
  placeholder,
  description,
  disabled,
  className = "max-h-[400px] min-h-[100px] resize-none",
}: TextFieldProps & { className?: string }) {
  const { control } = useFormContext<{ description?: string | null }>();
  return (
    <ItemFormField control={control} name="description" label="Description" description={description}>
      {(field) => (
        <Textarea
          placeholder={placeholder}
          className={className}
          disabled={disabled}
          {...field}
          value={field.value ?? ""}
        />
      )}
    </ItemFormField>
  );
}

export function TagsField({ description }: { description: string }) {
  const { control } = useFormContext<{ tags?: string[] }>();
  return (
    <ItemFormField control={control} name="tags" label="Tags" description={description} controlId="tags">
      {(field) => (
        <TagsInput
          id="tags"
          placeholder="Add tags and press Enter"
          value={field.value ?? []}
          onChange={field.onChange}
        />
      )}
    </ItemFormField>
  );
}

export function UrlField({
  name,
  label,
  placeholder,
  description,
}: {
  name: "url" | "sourceUrl";
  label: string;
  placeholder: string;
  description: string;
}) {
  const { control } = useFormContext<{ url?: string | null; sourceUrl?: string | null }>();
  return (
    <ItemFormField control={control} name={name} label={label} description={description}>
      {(field) => <Input type="url" placeholder={placeholder} {...field} value={field.value ?? ""} />}
    </ItemFormField>
  );
}

/** A required text area over the `content` field. */
export function ContentField({
  label,
  placeholder,
  description,
  className,
}: {
  label: string;
  placeholder: string;
  description?: string;
  className?: string;
}) {
  const { control } = useFormContext<{ content: string }>();
  return (
    <ItemFormField control={control} name="content" label={label} description={description}>
      {(field) => (
        <Textarea
          placeholder={placeholder}
          className={cn("resize-none", className)}
          {...field}
          value={field.value ?? ""}
        />
      )}
    </ItemFormField>
  );
}

/** A select whose trigger is the labelled control. */
export function SelectField<T extends FieldValues>({
  name,
  label,
  placeholder,
  options,
  description,
}: {
  name: Path<T>;
  label: string;
  placeholder: string;
  options: readonly SelectOption[];
  description?: string;
}) {
  const { control } = useFormContext<T>();
  return (
    <FormField
      control={control}
      name={name}
      render={({ field }) => (
        <FormItem>
          <FormLabel>{label}</FormLabel>
          <Select value={field.value ?? ""} onValueChange={field.onChange}>
            <FormControl>
              <SelectTrigger className="w-full" onBlur={field.onBlur} ref={field.ref}>
                <SelectValue placeholder={placeholder} />
              </SelectTrigger>
            </FormControl>
            <SelectOptions options={options} />
          </Select>
          {description && <FormDescription>{description}</FormDescription>}
          <FormMessage />
        </FormItem>
      )}
    />
  );
}
