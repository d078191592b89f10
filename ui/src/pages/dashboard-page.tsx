import { useState } from "react";
import { Clock, Star } from "lucide-react";
import { useParams } from "react-router";
import { BrowseTab } from "@/components/dashboard/browse-tab";
import { CreateNewButton } from "@/components/dashboard/create-new-button";
import { ItemCollectionTab, type ViewMode } from "@/components/dashboard/item-collection-tab";
import { OverviewTab } from "@/components/dashboard/overview-tab";
import { recentItems, starredItems } from "@/components/dashboard/sample-data";
import { Tabs, TabsContent, TabsList, TabsTrigger } from "@/components/ui/tabs";
import { slugToType, typeLabel } from "@/models/knowledge-item-type";

type DashboardTab = "overview" | "recent" | "starred" | "browse";

const collectionTabs = [
  { tab: "recent", icon: Clock, title: "Recently Updated Items", items: [...recentItems, ...starredItems] },
  { tab: "starred", icon: Star, title: "Starred Items", items: starredItems },
];

export function DashboardPage() {
  const type = slugToType(useParams()["item-type"]);
  const [tab, setTab] = useState<DashboardTab>("overview");
  const [viewMode, setViewMode] = useState<ViewMode>("grid");

  return (
    <div className="flex flex-col gap-6">
      <div className="flex items-center justify-between gap-4">
        <h1 className="text-2xl font-bold tracking-tight">{type ? typeLabel(type) : "Knowledge Hub"}</h1>
        <CreateNewButton type={type} />
      </div>
      <Tabs value={tab} onValueChange={(value) => setTab(value as DashboardTab)}>
        <TabsList>
          <TabsTrigger value="overview">Overview</TabsTrigger>
          <TabsTrigger value="recent">Recent</TabsTrigger>
          <TabsTrigger value="starred">Starred</TabsTrigger>
          <TabsTrigger value="browse">Browse</TabsTrigger>
        </TabsList>
        <TabsContent value="overview" className="pt-2">
          <OverviewTab onShowTab={setTab} />
        </TabsContent>
        {collectionTabs.map(({ tab: value, ...collection }) => (
          <TabsContent key={value} value={value} className="pt-2">
            {/* One view mode for both tabs. */}
            <ItemCollectionTab {...collection} viewMode={viewMode} onViewModeChange={setViewMode} />
          </TabsContent>
        ))}
        <TabsContent value="browse" className="pt-2">
          <BrowseTab />
        </TabsContent>
      </Tabs>
    </div>
  );
}
