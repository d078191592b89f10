import type { ReactNode } from "react";
import type { FieldValues, UseFormReturn } from "react-hook-form";
import { FormActions } from "@/components/forms/form-actions";
import { FormPageHeader } from "@/components/forms/form-page-header";
import { Card } from "@/components/ui/card";
import { Form } from "@/components/ui/form";
import { ScrollArea } from "@/components/ui/scroll-area";

export interface ItemFormCardProps<T extends FieldValues, TParsed extends FieldValues> {
  knowledgeItemType: string;
  operation: "Create" | "Edit";
  form: UseFormReturn<T, unknown, TParsed>;
  onSubmit: (values: TParsed) => void;
  onCancel: () => void;
  submitLabel: string;
  pendingLabel?: string;
  isPending: boolean;
  children: ReactNode;
}

/** The frame of the create and edit pages: header, then the form in a scrolling card. */
export function ItemFormCard<T extends FieldValues, TParsed extends FieldValues>({
  knowledgeItemType,
  operation,
  form,
  onSubmit,
  onCancel,
  submitLabel,
  pendingLabel,
  isPending,
  children,
}: ItemFormCardProps<T, TParsed>) {
  return (
    <div className="flex flex-col gap-4">
      <FormPageHeader knowledgeItemType={knowledgeItemType} operation={operation} />
      <Card className="py-0">
        <ScrollArea className="h-[75vh]">
          <Form {...form}>
            <form onSubmit={form.handleSubmit(onSubmit)} className="flex flex-col gap-6 p-6">
              {children}
              <FormActions
                submitLabel={submitLabel}
                pendingLabel={pendingLabel}
                isPending={isPending}
                onCancel={onCancel}
                requireChange={operation === "Edit"}
              />
            </form>
          </Form>
        </ScrollArea>
      </Card>
    </div>
  );
}
