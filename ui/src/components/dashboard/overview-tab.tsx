import type { ReactNode } from "react";
import { Clock, Funnel, LayoutGrid, Star, Tag, type LucideIcon } from "lucide-react";
import { ItemTypeIcon } from "@/components/item-type-icon";
import { Badge } from "@/components/ui/badge";
import { Button } from "@/components/ui/button";
import { Card, CardContent, CardHeader, CardTitle } from "@/components/ui/card";
import { typeLabel } from "@/models/knowledge-item-type";
import { itemTypeCounts, popularTags, recentItems, starredItems } from "./sample-data";
import { SampleItemGrid } from "./sample-item";
import { SectionHeading } from "./section-heading";

const statistics: { title: string; value: string; icon: LucideIcon }[] = [
  { title: "Total Items", value: "59", icon: LayoutGrid },
  { title: "Categories", value: "8", icon: Funnel },
  { title: "Tags", value: "24", icon: Tag },
  { title: "Last Updated", value: "Today", icon: Clock },
];

const overviewSections = [
  { tab: "recent", title: "Recently Updated", icon: Clock, items: recentItems },
  { tab: "starred", title: "Starred Items", icon: Star, items: starredItems },
] as const;

function StatisticCard({ title, value, icon: Icon }: (typeof statistics)[number]) {
  return (
    <Card className="py-4">
      <CardContent className="flex items-center justify-between px-4">
        <div>
          <p className="text-muted-foreground text-sm">{title}</p>
          <p className="text-2xl font-bold">{value}</p>
        </div>
        <Icon className="text-muted-foreground size-6" />
      </CardContent>
    </Card>
  );
}

function SideCard({ icon: Icon, title, children }: { icon: LucideIcon; title: string; children: ReactNode }) {
  return (
    <Card className="gap-4">
      <CardHeader>
        <CardTitle className="flex items-center gap-2">
          <Icon className="text-muted-foreground size-4" />
          {title}
        </CardTitle>
      </CardHeader>
      <CardContent>{children}</CardContent>
    </Card>
  );
}

export function OverviewTab({ onShowTab }: { onShowTab: (tab: "recent" | "starred") => void }) {
  return (
    <div className="flex flex-col gap-6">
      <div className="grid gap-4 sm:grid-cols-2 lg:grid-cols-4">
        {statistics.map((statistic) => (
          <StatisticCard key={statistic.title} {...statistic} />
        ))}
      </div>
      <div className="grid gap-6 lg:grid-cols-3">
        <div className="flex flex-col gap-6 lg:col-span-2">
          {overviewSections.map(({ tab, title, icon, items }) => (
            <section key={tab} className="flex flex-col gap-3" aria-label={title}>
              <SectionHeading icon={icon} title={title}>
                <Button variant="ghost" size="sm" onClick={() => onShowTab(tab)}>
                  View all
                </Button>
              </SectionHeading>
              <SampleItemGrid items={items} className="md:grid-cols-2 xl:grid-cols-3" />
            </section>
          ))}
        </div>
        <div className="flex flex-col gap-6">
          <SideCard icon={Tag} title="Popular Tags">
            <div className="flex flex-wrap gap-2">
              {popularTags.map((tag) => (
                <span key={tag.name} className="flex items-center gap-1">
                  <Badge variant="outline">{tag.name}</Badge>
                  <span className="text-muted-foreground text-xs">{tag.count}</span>
                </span>
              ))}
            </div>
          </SideCard>
          <SideCard icon={LayoutGrid} title="Item Types">
            <ul className="flex flex-col gap-1">
              {itemTypeCounts.map(({ type, count }) => (
                <li key={type}>
                  <button
                    type="button"
                    onClick={() => console.log(`Filter by ${type}`)}
                    className="hover:bg-accent flex w-full items-center gap-2 rounded-md px-2 py-1.5 text-sm"
                  >
                    <ItemTypeIcon type={type} size={16} />
                    <span className="flex-1 text-left">{typeLabel(type)}</span>
                    <Badge variant="secondary">{count}</Badge>
                  </button>
                </li>
              ))}
            </ul>
          </SideCard>
        </div>
      </div>
    </div>
  );
}
