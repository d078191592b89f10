import { useParams } from "react-router";
import { formKindOf } from "@/components/item-forms/item-form-kinds";
import { KnowledgeItemType, slugToType } from "@/models/knowledge-item-type";
import { CreateDesignPage } from "./create-design-page";
import { CreateItemPage } from "./create-item-page";
import { UnexpectedErrorCard } from "./unexpected-error-card";

/** The create route's page, picked by the kind's slug; runbooks and repositories have none. */
export function CreateKnowledgeItemPage() {
  const type = slugToType(useParams()["item-type"]);
  if (type === KnowledgeItemType.Design) return <CreateDesignPage />;
  const kind = formKindOf(type);
  // Keyed by the kind, so another kind's page starts with a form of its own.
  return kind ? <CreateItemPage key={kind.type} kind={kind} /> : <UnexpectedErrorCard />;
}
