import { ContentField, DescriptionField, TagsField, TitleField } from "./item-fields";

export function NoteFields() {
  return (
    <>
      <TitleField placeholder="Enter a title for your note" description="A descriptive title for your note" />
      <TagsField description="Tags help organize and find your notes later" />
      <DescriptionField
        placeholder="Enter a description for your note"
        description="A short description of your note"
        className="resize-none"
      />
      <ContentField
        label="Content *"
        placeholder="Enter your content here"
        description="You can use plain text for your notes"
        className="h-40"
      />
    </>
  );
}
