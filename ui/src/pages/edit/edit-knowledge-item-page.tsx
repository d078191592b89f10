import { useParams } from "react-router";
import { formKindOf } from "@/components/item-forms/item-form-kinds";
import { ItemLoadErrorCard } from "@/components/views/item-load-states";
import { KnowledgeItemType, slugToType } from "@/models/knowledge-item-type";
import { EditDesignPage } from "./edit-design-page";
import { EditItemPage } from "./edit-item-page";

/** The edit route's page, picked by the kind's slug; runbooks and repositories have none. */
export function EditKnowledgeItemPage() {
  const params = useParams();
  const type = slugToType(params["item-type"]);
  // Keyed by the item, so another item's edit page starts with a form of its own.
  const key = `${type}/${params.id}`;
  if (type === KnowledgeItemType.Design) return <EditDesignPage key={key} />;
  const kind = formKindOf(type);
  return kind ? <EditItemPage key={key} kind={kind} /> : <ItemLoadErrorCard />;
}
