import type { FieldValues, UseFormReturn } from "react-hook-form";
import { useNavigate } from "react-router";
import { toast } from "sonner";
import type { z } from "zod";
import { FormActions } from "@/components/forms/form-actions";
import { FormPageHeader } from "@/components/forms/form-page-header";
import { Card } from "@/components/ui/card";
import { Form } from "@/components/ui/form";
import { ScrollArea } from "@/components/ui/scroll-area";
import { itemsPath } from "@/lib/paths";
import { itemFormTexts, type ItemFormKind, type ItemFormOperation } from "./item-form-kinds";

/** What a save reports back to the page. */
export interface SaveOutcome {
  onSuccess: () => void;
  onError: (error: unknown) => void;
}

export interface ItemFormPageProps<S extends z.ZodType<FieldValues, FieldValues>> {
  kind: ItemFormKind<S>;
  operation: ItemFormOperation;
  form: UseFormReturn<z.input<S>, unknown, z.output<S>>;
  /** Sends the parsed values to the back end and reports through `outcome`. */
  save: (values: z.output<S>, outcome: SaveOutcome) => void;
  isPending: boolean;
}

/**
 * The create and edit page of a form kind: header, then the kind's fields in a scrolling card.
 * A save is told in the kind's toasts and leads to the kind's page; a failure keeps the form.
 */
export function ItemFormPage<S extends z.ZodType<FieldValues, FieldValues>>({
  kind,
  operation,
  form,
  save,
  isPending,
}: ItemFormPageProps<S>) {
  const navigate = useNavigate();
  const texts = itemFormTexts(kind, operation);
  const kindPage = itemsPath(kind.type);

  const submit = (values: z.output<S>) =>
    save(values, {
      onSuccess: () => {
        if (texts.successToast) toast.success(texts.successToast);
        navigate(kindPage);
      },
      onError: (error) => {
        toast.error(texts.failureToast);
        console.error(texts.consoleMessage, error);
      },
    });

  return (
    <div className="flex flex-col gap-4">
      <FormPageHeader knowledgeItemType={kind.type} operation={operation} />
      <Card className="py-0">
        <ScrollArea className="h-[75vh]">
          <Form {...form}>
            <form onSubmit={form.handleSubmit(submit)} className="flex flex-col gap-6 p-6">
              <kind.Fields />
              <FormActions
                submitLabel={texts.submitLabel}
                pendingLabel={texts.pendingLabel}
                isPending={isPending}
                onCancel={() => navigate(kindPage)}
                requireChange={operation === "Edit"}
              />
            </form>
          </Form>
        </ScrollArea>
      </Card>
    </div>
  );
}
