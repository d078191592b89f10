import { LayoutGrid, Tag } from "lucide-react";
import { ItemTypeIcon } from "@/components/item-type-icon";
import { Badge } from "@/components/ui/badge";
import { Button } from "@/components/ui/button";
import { Card, CardContent } from "@/components/ui/card";
import { typeLabel } from "@/models/knowledge-item-type";
import { itemTypeCounts, popularTags } from "./sample-data";
import { SectionHeading } from "./section-heading";

export function BrowseTab() {
  return (
    <div className="flex flex-col gap-6">
      <section className="flex flex-col gap-3">
        <SectionHeading icon={LayoutGrid} title="Browse by Type" />
        <div className="grid gap-4 sm:grid-cols-2 lg:grid-cols-4">
          {itemTypeCounts.map(({ type, count }) => (
            <Card
              key={type}
              role="button"
              tabIndex={0}
              aria-label={typeLabel(type)}
              onClick={() => console.log(`Browse ${type}`)}
              className="hover:bg-accent/40 cursor-pointer py-4 transition-colors"
            >
              <CardContent className="flex flex-col gap-2 px-4">
                <div className="flex items-center gap-2">
                  <ItemTypeIcon type={type} size={18} showBackground />
                  <span className="font-medium">{typeLabel(type)}</span>
                </div>
                <div>
                  <span className="text-2xl font-bold">{count}</span>{" "}
                  <span className="text-muted-foreground text-sm">items</span>
                </div>
              </CardContent>
            </Card>
          ))}
        </div>
      </section>
      <section className="flex flex-col gap-3">
        <SectionHeading icon={Tag} title="Browse by Tag" />
        <div className="flex flex-wrap gap-2">
          {popularTags.map((tag) => (
            <Button
              key={tag.name}
              variant="outline"
              size="sm"
              onClick={() => console.log(`Browse tag: ${tag.name}`)}
            >
              {tag.name}
              <Badge variant="secondary">{tag.count}</Badge>
            </Button>
          ))}
        </div>
      </section>
    </div>
  );
}
