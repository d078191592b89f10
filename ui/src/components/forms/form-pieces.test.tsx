import { render, screen, waitFor } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { QueryClient, QueryClientProvider } from "@tanstack/react-query";
import { useState } from "react";
import { MemoryRouter, Route, Routes } from "react-router";
import { toast } from "sonner";
import { describe, expect, it, vi } from "vitest";
import { Form } from "@/components/ui/form";
import { Input } from "@/components/ui/input";
import { Textarea } from "@/components/ui/textarea";
import { NoteSchema } from "@/models/item-schemas";
import { FormActions } from "./form-actions";
import { FormPageHeader } from "./form-page-header";
import { ItemFormField } from "./item-form-field";
import { TagsInput } from "./tags-input";
import { useFormSubmission } from "./use-form-submission";
import { useItemForm } from "./use-item-form";

vi.mock("sonner", () => ({ toast: { success: vi.fn(), error: vi.fn() } }));

describe("FormPageHeader", () => {
  it.each([
    ["codeSnippet", "Create", "Create Code Snippet"],
    ["openapi", "Edit", "Edit OpenAPI Specification"],
  ])("names %s for %s, and Go Back returns", async (type, operation, title) => {
    render(
      <MemoryRouter initialEntries={["/before", "/form"]} initialIndex={1}>
        <Routes>
          <Route path="/before" element={<p>Earlier page</p>} />
          <Route path="/form" element={<FormPageHeader knowledgeItemType={type} operation={operation} />} />
        </Routes>
      </MemoryRouter>,
    );
    expect(screen.getByRole("heading", { name: title })).toBeInTheDocument();
    expect(screen.getByTestId("item-type-icon")).toBeInTheDocument();
    await userEvent.click(screen.getByRole("button", { name: "Go Back" }));
    expect(screen.getByText("Earlier page")).toBeInTheDocument();
  });
});

// A note form as the create and edit pages build it.
function NoteForm({ onSave }: { onSave: (values: unknown) => Promise<void> }) {
  const form = useItemForm(NoteSchema, { title: "", content: "", tags: [] });
  const [pending, setPending] = useState(false);
  return (
    <Form {...form}>
      <form
        onSubmit={form.handleSubmit(async (values) => {
          setPending(true);
          await onSave(values);
          setPending(false);
        })}
      >
        <ItemFormField control={form.control} name="title" label="Title *" description="A name">
          {(field) => <Input {...field} value={field.value ?? ""} />}
        </ItemFormField>
        <ItemFormField control={form.control} name="content" label="Content *">
          {(field) => <Textarea {...field} value={field.value ?? ""} />}
        </ItemFormField>
        <ItemFormField control={form.control} name="tags" label="Tags">
          {(field) => (
            <TagsInput
              id="tags"
              value={field.value ?? []}
              onChange={field.onChange}
              placeholder="Add tags and press Enter"
            />
          )}
        </ItemFormField>
        <FormActions
          submitLabel="Save Note"
          pendingLabel="Saving..."
          isPending={pending}
          onCancel={() => {}}
        />
      </form>
    </Form>
  );
}

describe("item forms", () => {
  it("show schema messages on change, keep submit closed while invalid, hand over parsed values", async () => {
    const user = userEvent.setup();
    let finish: () => void = () => {};
    const onSave = vi.fn(() => new Promise<void>((resolve) => (finish = resolve)));
    render(<NoteForm onSave={onSave} />);
    const save = screen.getByRole("button", { name: "Save Note" });
    await waitFor(() => expect(save).toBeDisabled());

    const title = screen.getByLabelText("Title *");
    await user.type(title, "x");
    await user.clear(title);
    expect(await screen.findByText("Title is required")).toHaveClass("text-destructive");
    expect(title).toHaveAttribute("aria-invalid", "true");
    expect(screen.getByText("Title *")).toHaveAttribute("data-error", "true");

    await user.type(title, "Hello");
    await user.type(screen.getByLabelText("Content *"), "Body");
    // Enter in the tag field adds a tag and does not submit.
    await user.type(screen.getByPlaceholderText("Add tags and press Enter"), "greeting{Enter}");
    expect(onSave).not.toHaveBeenCalled();
    await waitFor(() => expect(save).toBeEnabled());

    await user.click(save);
    expect(onSave).toHaveBeenCalledWith({ title: "Hello", content: "Body", tags: ["greeting"] });
    const pending = await screen.findByRole("button", { name: "Saving..." });
    expect(pending).toBeDisabled();
    expect(screen.getByRole("button", { name: "Cancel" })).toBeDisabled();
    finish();
    await waitFor(() => expect(screen.getByRole("button", { name: "Save Note" })).toBeEnabled());
  });
});

function Submitter({ onSubmit }: { onSubmit: (values: unknown) => Promise<void> }) {
  const form = useItemForm(NoteSchema, { title: "T", content: "C", tags: [] });
  const { isSubmitting, handleSubmit } = useFormSubmission(
    form,
    onSubmit,
    "Project updated successfully!",
    "Failed to update project. Please try again.",
  );
  return (
    <button type="button" disabled={isSubmitting} onClick={() => void handleSubmit()}>
      Submit
    </button>
  );
}

describe("useFormSubmission", () => {
  const renderSubmitter = (onSubmit: (values: unknown) => Promise<void>) =>
    render(
      <QueryClientProvider client={new QueryClient()}>
        <Submitter onSubmit={onSubmit} />
      </QueryClientProvider>,
    );

  it("submits the current values and toasts success", async () => {
    const onSubmit = vi.fn(async () => {});
    renderSubmitter(onSubmit);
    await userEvent.click(screen.getByRole("button", { name: "Submit" }));
    await waitFor(() => expect(toast.success).toHaveBeenCalledWith("Project updated successfully!"));
    expect(onSubmit).toHaveBeenCalledWith({ title: "T", content: "C", tags: [] });
  });

  it("toasts and logs a failure without throwing", async () => {
    const log = vi.spyOn(console, "error").mockImplementation(() => {});
    renderSubmitter(() => Promise.reject("Project with id 'p' not found"));
    await userEvent.click(screen.getByRole("button", { name: "Submit" }));
    await waitFor(() =>
      expect(toast.error).toHaveBeenCalledWith("Failed to update project. Please try again."),
    );
    expect(log).toHaveBeenCalledWith("Form submission error:", "Project with id 'p' not found");
    expect(screen.getByRole("button", { name: "Submit" })).toBeEnabled();
  });
});
