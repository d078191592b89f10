import { useState, type ReactNode } from "react";
import { useNavigate } from "react-router";
import { ItemTypeIcon } from "@/components/item-type-icon";
import { Badge } from "@/components/ui/badge";
import { Button } from "@/components/ui/button";
import { useDeleteKnowledgeItem, useToggleFavourite } from "@/hooks/use-knowledge-items";
import { cn, truncate } from "@/lib/utils";
import type { KnowledgeItemWithFile } from "@/models/knowledge-item";
import { editItemPath } from "@/lib/paths";
import { ItemActions } from "./item-actions";

const DESCRIPTION_PREVIEW = 120;

export interface ItemViewProps {
  item: KnowledgeItemWithFile;
  /** The kind's badges, shown after the title. */
  children?: ReactNode;
  className?: string;
}

/** The common header of every item view: kind icon, title, badges, tags, description, actions. */
export function ItemView({ item, children, className }: ItemViewProps) {
  const { knowledgeItem } = item;
  const navigate = useNavigate();
  const toggleFavourite = useToggleFavourite();
  const deleteItem = useDeleteKnowledgeItem();

  const star = () => {
    toggleFavourite
      .mutateAsync({ id: knowledgeItem.id })
      .catch((error: unknown) => console.error("Failed to toggle a knowledge item as favorite", error));
  };
  const remove = () => {
    deleteItem.mutateAsync({ id: knowledgeItem.id }).then(
      () => navigate(-1),
      (error: unknown) => console.error("Failed to delete item: ", error),
    );
  };

  return (
    <header className={cn("flex flex-col gap-3 pb-4", className)}>
      <div className="flex items-start justify-between gap-4">
        <div className="flex min-w-0 items-start gap-3">
          <ItemTypeIcon
            type={knowledgeItem.knowledgeItemType}
            size={36}
            showBackground
            className="shrink-0"
          />
          <div className="flex min-w-0 flex-col gap-1.5">
            {/* A title of one long word (a file name, an address) breaks to stay clear of the actions. */}
            <div className="flex flex-wrap items-center gap-2">
              <h1 className="min-w-0 text-2xl font-semibold wrap-anywhere">{knowledgeItem.title}</h1>
              {children}
            </div>
            {knowledgeItem.tags?.length > 0 && (
              <ul aria-label="Tags" className="flex flex-wrap gap-1.5">
                {knowledgeItem.tags.map((tag, index) => (
                  <li key={`${tag}-${index}`}>
                    <Badge variant="outline" className="text-xs">
                      {tag}
                    </Badge>
                  </li>
                ))}
              </ul>
            )}
          </div>
        </div>
        <ItemActions
          isStarred={knowledgeItem.isFavourite ?? false}
          contentToCopy={knowledgeItem.content}
          onStarToggle={star}
          onEdit={() => navigate(editItemPath(knowledgeItem.knowledgeItemType, knowledgeItem.id))}
          onDelete={remove}
          onDownload={() => {}}
        />
      </div>
      {knowledgeItem.description && <Description text={knowledgeItem.description} />}
    </header>
  );
}

function Description({ text }: { text: string }) {
  const [expanded, setExpanded] = useState(false);
  const long = text.length > DESCRIPTION_PREVIEW;
  return (
    <p className="text-muted-foreground pl-12 text-sm whitespace-pre-wrap">
      {expanded || !long ? text : truncate(text, DESCRIPTION_PREVIEW)}
      {long && (
        <Button variant="link" size="sm" className="h-auto px-1 py-0" onClick={() => setExpanded(!expanded)}>
          {expanded ? "Show less" : "Show more"}
        </Button>
      )}
    </p>
  );
}

/** An outline badge of the kind-specific row. */
export function KindBadge({ children, tone = "blue" }: { children: ReactNode; tone?: "blue" | "emerald" }) {
  const colours = {
    blue: "border-blue-500/30 text-blue-400",
    emerald: "border-emerald-500/30 text-emerald-400",
  };
  return (
    <Badge variant="outline" className={cn("text-xs", colours[tone])}>
      {children}
    </Badge>
  );
}
