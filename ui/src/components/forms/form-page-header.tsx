import { useNavigate } from "react-router";
import { ItemTypeIcon } from "@/components/item-type-icon";
import { Button } from "@/components/ui/button";
import { typeLabel } from "@/models/knowledge-item-type";

/** The head of a create or edit page: the kind's icon, "<operation> <label>", and "Go Back". */
export function FormPageHeader({
  knowledgeItemType,
  operation,
}: {
  knowledgeItemType: string;
  operation: string;
}) {
  const navigate = useNavigate();
  return (
    <div className="flex items-center gap-3">
      <div className="rounded-lg">
        <ItemTypeIcon type={knowledgeItemType} size={36} showBackground />
      </div>
      <h1 className="flex-1 text-xl font-semibold">{`${operation} ${typeLabel(knowledgeItemType)}`}</h1>
      <Button type="button" variant="outline" size="sm" onClick={() => navigate(-1)}>
        Go Back
      </Button>
    </div>
  );
}
