import { useWatch } from "react-hook-form";
import type { DocumentationFormData } from "@/models/item-schemas";
import {
  ContentField,
  DescriptionField,
  FieldRow,
  SelectField,
  TagsField,
  TitleField,
  UrlField,
} from "./item-fields";

export const documentationFormats = ["markdown", "plaintext", "html"] as const;

const formatOptions = documentationFormats.map((value) => ({
  value,
  label: value[0].toUpperCase() + value.slice(1),
}));

export function DocumentationFields() {
  const format = useWatch<DocumentationFormData, "format">({ name: "format" });
  return (
    <>
      <FieldRow>
        <TitleField
          placeholder="Enter a title for your documentation"
          description="A descriptive title for your documentation"
        />
        <SelectField<DocumentationFormData>
          name="format"
          label="Format *"
          placeholder="Select format"
          options={formatOptions}
          description="The format determines how your content will be displayed"
        />
      </FieldRow>
      <DescriptionField
        placeholder="Enter a description for your documentation"
        description="A brief description of your documentation"
      />
      <ContentField
        label="Content *"
        placeholder="Enter your documentation content"
        description={`Write your documentation in ${format ?? ""} format`}
        className="max-h-[600px] min-h-[200px]"
      />
      <UrlField
        name="sourceUrl"
        label="Source URL"
        placeholder="https://docs.example.com/getting-started"
        description="Original source of this documentation, if applicable"
      />
      <TagsField description="Tags help categorize and find your documentation later" />
    </>
  );
}
