import { ArrowUpNarrowWide, ChevronDown, Funnel, X, type LucideIcon } from "lucide-react";
import { useState } from "react";
import { Badge } from "@/components/ui/badge";
import { Button } from "@/components/ui/button";
import { Collapsible, CollapsibleContent, CollapsibleTrigger } from "@/components/ui/collapsible";
import { Input } from "@/components/ui/input";
import { Select, SelectOptions, SelectTrigger } from "@/components/ui/select";
import { cn } from "@/lib/utils";
import {
  activeFilterCount,
  filterOptions,
  initialFilterState,
  sortOptions,
  type FilterState,
} from "./filter-state";

export interface FiltersAndSortProps {
  filters: FilterState;
  onFiltersChange: (filters: FilterState) => void;
  className?: string;
}

/** A select whose trigger reads "Sort: Recently Created" and the like. */
function OptionSelect<T extends string>({
  name,
  icon: Icon,
  options,
  value,
  onChange,
}: {
  name: string;
  icon: LucideIcon;
  options: { value: T; label: string }[];
  value: T;
  onChange: (value: T) => void;
}) {
  return (
    <Select value={value} onValueChange={(chosen) => onChange(chosen as T)}>
      <SelectTrigger className="w-full" aria-label={name}>
        <span className="flex items-center gap-2">
          <Icon />
          {name}: {options.find((option) => option.value === value)?.label}
        </span>
      </SelectTrigger>
      <SelectOptions options={options} />
    </Select>
  );
}

export function FiltersAndSort({ filters, onFiltersChange, className }: FiltersAndSortProps) {
  const [open, setOpen] = useState(false);
  const [tagText, setTagText] = useState("");
  const count = activeFilterCount(filters);

  const addTag = () => {
    const tag = tagText.trim();
    if (tag !== "" && !filters.tags.includes(tag)) {
      onFiltersChange({ ...filters, tags: [...filters.tags, tag] });
    }
    setTagText("");
  };

  return (
    <Collapsible open={open} onOpenChange={setOpen} className={cn("border-b px-2 py-1", className)}>
      <CollapsibleTrigger asChild>
        <Button variant="ghost" className="w-full justify-start gap-2">
          <Funnel />
          Filters & Sort
          {count > 0 && (
            <Badge variant="secondary" className="h-5 px-1.5 text-xs">
              {count}
            </Badge>
          )}
          <ChevronDown className={cn("ml-auto transition-transform", open && "rotate-180")} />
        </Button>
      </CollapsibleTrigger>
      <CollapsibleContent className="flex flex-col gap-2 px-1 pt-1 pb-2">
        <OptionSelect
          name="Sort"
          icon={ArrowUpNarrowWide}
          options={sortOptions}
          value={filters.sortOrder}
          onChange={(sortOrder) => onFiltersChange({ ...filters, sortOrder })}
        />
        <OptionSelect
          name="Filter"
          icon={Funnel}
          options={filterOptions}
          value={filters.filterType}
          onChange={(filterType) => onFiltersChange({ ...filters, filterType })}
        />

        <Input
          value={tagText}
          placeholder="Add tags (press Enter)"
          aria-label="Add tags"
          onChange={(event) => setTagText(event.target.value)}
          onKeyDown={(event) => {
            if (event.key === "Enter") {
              event.preventDefault();
              addTag();
            }
          }}
        />
        {filters.tags.length > 0 && (
          <div className="flex flex-wrap gap-1">
            {filters.tags.map((tag) => (
              <Badge key={tag} asChild variant="secondary" className="cursor-pointer">
                <button
                  type="button"
                  aria-label={`Remove tag ${tag}`}
                  onClick={() => onFiltersChange({ ...filters, tags: filters.tags.filter((t) => t !== tag) })}
                >
                  <span className="max-w-[100px] truncate">{tag}</span>
                  <X />
                </button>
              </Badge>
            ))}
          </div>
        )}

        {count > 0 && (
          <Button
            variant="outline"
            size="sm"
            onClick={() => {
              onFiltersChange(initialFilterState);
              setTagText("");
            }}
          >
            Clear all filters
          </Button>
        )}
      </CollapsibleContent>
    </Collapsible>
  );
}
