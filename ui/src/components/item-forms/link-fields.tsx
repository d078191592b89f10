import { DescriptionField, TagsField, TitleField, UrlField } from "./item-fields";

export function LinkFields() {
  return (
    <>
      <TitleField placeholder="Enter a title for your link" description="A descriptive title for your link" />
      <TagsField description="Tags help organize and find your links later" />
      <UrlField
        name="url"
        label="URL *"
        placeholder="https://example.com"
        description="The URL you want to save"
      />
      <DescriptionField
        placeholder="Enter a description for your link"
        description="A short description of what this link contains"
      />
    </>
  );
}
