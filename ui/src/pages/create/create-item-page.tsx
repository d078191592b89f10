import { useState } from "react";
import type { FieldValues } from "react-hook-form";
import type { z } from "zod";
import { useItemForm } from "@/components/forms/use-item-form";
import { withProject, type ItemFormKind } from "@/components/item-forms/item-form-kinds";
import { ItemFormPage } from "@/components/item-forms/item-form-page";
import { useCreateKnowledgeItem } from "@/hooks/use-knowledge-items";
import { ProjectStore } from "@/stores/project-store";

/** A create page: the kind's form, sent to the back end; afterwards the kind's page. */
export function CreateItemPage<S extends z.ZodType<FieldValues, FieldValues>>({
  kind,
}: {
  kind: ItemFormKind<S>;
}) {
  // The active project when the page opens; picking another one later changes nothing here.
  const [projectId] = useState(() => ProjectStore.getState().activeProject?.id);
  const form = useItemForm(kind.schema, withProject(kind.emptyValues, projectId));
  const createItem = useCreateKnowledgeItem();

  return (
    <ItemFormPage
      kind={kind}
      operation="Create"
      form={form}
      save={(values, outcome) =>
        createItem.mutate({ knowledgeItemType: kind.type, formData: values }, outcome)
      }
      isPending={createItem.isPending}
    />
  );
}
