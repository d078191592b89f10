import { useState } from "react";
import { useNavigate } from "react-router";
import type { FieldValues } from "react-hook-form";
import { toast } from "sonner";
import type { z } from "zod";
import { useItemForm } from "@/components/forms/use-item-form";
import { ItemFormCard } from "@/components/item-forms/item-form-card";
import {
  createTexts,
  withProject,
  type ItemFormKind,
} from "@/components/item-forms/item-form-kinds";
import { useCreateKnowledgeItem } from "@/hooks/use-knowledge-items";
import { itemsPath } from "@/lib/paths";
import { ProjectStore } from "@/stores/project-store";

/** A create page: the kind's form, sent to the back end; afterwards the kind's page. */
export function CreateItemPage<S extends z.ZodType<FieldValues, FieldValues>>({
  kind,
}: {
  kind: ItemFormKind<S>;
}) {
  const navigate = useNavigate();
  const texts = createTexts(kind);
  // The active project when the page opens; picking another one later changes nothing here.
  const [projectId] = useState(() => ProjectStore.getState().activeProject?.id);
  const form = useItemForm(kind.schema, withProject(kind.emptyValues, projectId));
  const createItem = useCreateKnowledgeItem();
  const kindPage = itemsPath(kind.type);

  const submit = (values: z.output<S>) =>
    createItem.mutate(
      { knowledgeItemType: kind.type, formData: values },
      {
        onSuccess: () => {
          if (texts.successToast) toast.success(texts.successToast);
          navigate(kindPage);
        },
        onError: (error) => {
          toast.error(texts.failureToast);
          console.error(texts.consoleMessage, error);
        },
      },
    );

  return (
    <ItemFormCard
      knowledgeItemType={kind.type}
      operation="Create"
      form={form}
      onSubmit={submit}
      onCancel={() => navigate(kindPage)}
      submitLabel={texts.submitLabel}
      pendingLabel={texts.pendingLabel}
      isPending={createItem.isPending}
    >
      <kind.Fields />
    </ItemFormCard>
  );
}
