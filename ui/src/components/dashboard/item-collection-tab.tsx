import { LayoutGrid, LayoutList, type LucideIcon } from "lucide-react";
import { Button } from "@/components/ui/button";
import { cn } from "@/lib/utils";
import type { SampleItem } from "./sample-data";
import { SampleItemGrid, SampleItemRow } from "./sample-item";
import { SectionHeading } from "./section-heading";

export type ViewMode = "grid" | "list";

const viewModes: { mode: ViewMode; label: string; icon: LucideIcon }[] = [
  { mode: "grid", label: "Grid view", icon: LayoutGrid },
  { mode: "list", label: "List view", icon: LayoutList },
];

/** The "Recent" and "Starred" tabs: a heading, the shared view toggle and the items. */
export function ItemCollectionTab({
  icon,
  title,
  items,
  viewMode,
  onViewModeChange,
}: {
  icon: LucideIcon;
  title: string;
  items: SampleItem[];
  viewMode: ViewMode;
  onViewModeChange: (mode: ViewMode) => void;
}) {
  return (
    <div className="flex flex-col gap-4">
      <SectionHeading icon={icon} title={title}>
        <div className="flex gap-1">
          {viewModes.map(({ mode, label, icon: Icon }) => (
            <Button
              key={mode}
              variant="ghost"
              size="icon"
              aria-label={label}
              title={label}
              aria-pressed={viewMode === mode}
              className={cn(viewMode === mode && "bg-muted")}
              onClick={() => onViewModeChange(mode)}
            >
              <Icon />
            </Button>
          ))}
        </div>
      </SectionHeading>
      {viewMode === "grid" ? (
        <SampleItemGrid items={items} className="md:grid-cols-2 lg:grid-cols-3" />
      ) : (
        <div className="flex flex-col gap-2">
          {items.map((item) => (
            <SampleItemRow key={item.id} item={item} />
          ))}
        </div>
      )}
    </div>
  );
}
