import { useFormContext, useWatch } from "react-hook-form";
import { CodeEditor } from "@/components/forms/code-editor";
import { getLanguageDisplayName, getLanguages } from "@/components/forms/languages";
import { FormControl, FormField, FormItem, FormLabel, FormMessage } from "@/components/ui/form";
import type { CodeSnippetFormData } from "@/models/item-schemas";
import { DescriptionField, FieldRow, SelectField, TagsField, TitleField } from "./item-fields";

const languageOptions = getLanguages().map((value) => ({
  value,
  label: getLanguageDisplayName(value) ?? value,
}));

export function CodeSnippetFields() {
  const { control } = useFormContext<CodeSnippetFormData>();
  const language = useWatch({ control, name: "language" });
  return (
    <>
      <FieldRow>
        <TitleField
          placeholder="Enter a title for your snippet"
          description="A clear title helps you find this snippet later"
        />
        <SelectField<CodeSnippetFormData>
          name="language"
          label="Programming Language *"
          placeholder="Select language"
          options={languageOptions}
        />
      </FieldRow>
      <DescriptionField
        placeholder="Add a description or notes about this snippet"
        description="Provide context or usage notes for this code snippet"
      />
      <TagsField description="Tags help organize and find your snippets later" />
      <FormField
        control={control}
        name="content"
        render={({ field }) => (
          <FormItem>
            <div className="flex items-center justify-between">
              <FormLabel>Code *</FormLabel>
              <span className="text-muted-foreground text-xs">{getLanguageDisplayName(language)}</span>
            </div>
            <FormControl>
              <div className="max-h-[600px] min-h-[200px] overflow-auto rounded-md border">
                <CodeEditor
                  value={field.value ?? ""}
                  onChange={field.onChange}
                  language={language}
                  fontSize={12}
                />
              </div>
            </FormControl>
            <FormMessage />
          </FormItem>
        )}
      />
    </>
  );
}
