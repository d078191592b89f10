import { useEffect, useRef } from "react";
import { useParams } from "react-router";
import type { FieldValues } from "react-hook-form";
import { toast } from "sonner";
import type { z } from "zod";
import { ErrorAlert } from "@/components/error-alert";
import { useItemForm } from "@/components/forms/use-item-form";
import { loadFailureText, withProject, type ItemFormKind } from "@/components/item-forms/item-form-kinds";
import { ItemFormPage, type SaveOutcome } from "@/components/item-forms/item-form-page";
import { Spinner } from "@/components/spinner";
import { useKnowledgeItemWithFile, useUpdateKnowledgeItem } from "@/hooks/use-knowledge-items";
import type { KnowledgeItem } from "@/models/knowledge-item";
import { ProjectStore } from "@/stores/project-store";

interface EditPageProps<S extends z.ZodType<FieldValues, FieldValues>> {
  kind: ItemFormKind<S>;
}

/** An edit page: the item's values in its kind's form, sent back as an update. */
export function EditItemPage<S extends z.ZodType<FieldValues, FieldValues>>(props: EditPageProps<S>) {
  const id = useParams().id ?? "";
  const query = useKnowledgeItemWithFile(id);
  if (query.isLoading) return <Spinner loading fullScreen />;
  if (query.isError) return <ErrorAlert errorMessage={loadFailureText(props.kind)} />;
  return <EditItemForm {...props} id={id} item={query.data?.knowledgeItem ?? null} />;
}

/** The form's values: the item's, or its kind's empty ones, in the item's or the active project. */
function startingValues<S extends z.ZodType<FieldValues, FieldValues>>(
  kind: ItemFormKind<S>,
  item: KnowledgeItem | null,
  activeProjectId: string | undefined,
) {
  return withProject(item ? kind.itemValues(item) : kind.emptyValues, item?.projectId ?? activeProjectId);
}

function EditItemForm<S extends z.ZodType<FieldValues, FieldValues>>({
  kind,
  id,
  item,
}: EditPageProps<S> & { id: string; item: KnowledgeItem | null }) {
  const activeProjectId = ProjectStore((state) => state.activeProject?.id);
  const form = useItemForm(kind.schema, startingValues(kind, item, activeProjectId));
  const updateItem = useUpdateKnowledgeItem();

  // The query keeps its earlier data when a refresh brings equal values, so only a real
  // change of the item (or of the active project) resets the form.
  const started = useRef(false);
  useEffect(() => {
    if (!started.current) {
      started.current = true;
      return;
    }
    if (kind.followsItem) form.reset(startingValues(kind, item, activeProjectId));
  }, [kind, form, item, activeProjectId]);

  const save = (values: z.output<S>, outcome: SaveOutcome) => {
    if (!id) return;
    try {
      updateItem.mutate({ id, formData: values }, outcome);
    } catch (error) {
      console.error("Error in form submission:", error);
      toast.error("An unexpected error occurred");
    }
  };

  return (
    <ItemFormPage kind={kind} operation="Edit" form={form} save={save} isPending={updateItem.isPending} />
  );
}
