import { render, screen } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { useForm } from "react-hook-form";
import { describe, expect, it } from "vitest";
import { Form } from "@/components/ui/form";
import { TagsField } from "./item-fields";

function TagsForm() {
  const form = useForm<{ tags: string[] }>({ defaultValues: { tags: [] } });
  return (
    <Form {...form}>
      <TagsField description="Tags help organize and find your notes later" />
    </Form>
  );
}

describe("TagsField", () => {
  it("is named by its label, and a click on the label puts the focus in it", async () => {
    render(<TagsForm />);
    const field = screen.getByLabelText("Tags");
    expect(field).toHaveAttribute("placeholder", "Add tags and press Enter");
    expect(field).toHaveAttribute("id", "tags");
    await userEvent.click(screen.getByText("Tags"));
    expect(field).toHaveFocus();
  });
});
