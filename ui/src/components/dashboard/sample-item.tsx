import { useNavigate } from "react-router";
import { ItemTypeIcon } from "@/components/item-type-icon";
import { Badge } from "@/components/ui/badge";
import { Card, CardContent, CardFooter, CardHeader, CardTitle } from "@/components/ui/card";
import { formatRelativeTime } from "@/lib/relative-time";
import { cn } from "@/lib/utils";
import { viewItemPath } from "@/lib/paths";
import type { SampleItem } from "./sample-data";

function useOpenItem(item: SampleItem) {
  const navigate = useNavigate();
  return () => navigate(viewItemPath(item.type, item.id));
}

function TagBadges({ tags, shown }: { tags: string[]; shown: number }) {
  return (
    <>
      {tags.slice(0, shown).map((tag) => (
        <Badge key={tag} variant="outline">
          {tag}
        </Badge>
      ))}
      {tags.length > shown && <Badge variant="secondary">+{tags.length - shown}</Badge>}
    </>
  );
}

export function SampleItemCard({ item }: { item: SampleItem }) {
  const open = useOpenItem(item);
  return (
    <Card
      role="button"
      tabIndex={0}
      aria-label={item.title}
      onClick={open}
      onKeyDown={(event) => event.key === "Enter" && open()}
      className="hover:bg-accent/40 cursor-pointer gap-3 py-4 transition-colors"
    >
      <CardHeader className="flex flex-row items-center gap-2 px-4">
        <ItemTypeIcon type={item.type} size={18} showBackground className="shrink-0" />
        <CardTitle className="truncate text-base">{item.title}</CardTitle>
      </CardHeader>
      <CardContent className="px-4">
        <p className="text-muted-foreground line-clamp-2 text-sm">{item.description}</p>
      </CardContent>
      <CardFooter className="flex items-center justify-between gap-2 px-4">
        <div className="flex flex-wrap gap-1">
          <TagBadges tags={item.tags} shown={2} />
        </div>
        <span className="text-muted-foreground shrink-0 text-xs">{formatRelativeTime(item.updatedAt)}</span>
      </CardFooter>
    </Card>
  );
}

export function SampleItemRow({ item }: { item: SampleItem }) {
  const open = useOpenItem(item);
  return (
    <button
      type="button"
      aria-label={item.title}
      onClick={open}
      className="hover:bg-accent/40 flex w-full items-center gap-3 rounded-lg border p-3 text-left transition-colors"
    >
      <ItemTypeIcon type={item.type} size={24} showBackground className="shrink-0" />
      <div className="min-w-0 flex-1">
        <div className="truncate font-medium">{item.title}</div>
        <p className="text-muted-foreground truncate text-sm">{item.description}</p>
      </div>
      <div className="flex shrink-0 items-center gap-1">
        <TagBadges tags={item.tags} shown={1} />
      </div>
      <span className="text-muted-foreground shrink-0 text-xs">{formatRelativeTime(item.updatedAt)}</span>
    </button>
  );
}

export function SampleItemGrid({ items, className }: { items: SampleItem[]; className: string }) {
  return (
    <div className={cn("grid gap-4", className)}>
      {items.map((item) => (
        <SampleItemCard key={item.id} item={item} />
      ))}
    </div>
  );
}
