import { useState, type ComponentProps } from "react";
import { Link } from "react-router";
import { initialFilterState, type FilterState } from "@/components/hub/filter-state";
import { FiltersAndSort } from "@/components/hub/filters-and-sort";
import { KnowledgeHubNav } from "@/components/hub/knowledge-hub-nav";
import { KnowledgeItemList } from "@/components/hub/knowledge-item-list";
import { SearchBar, type SidebarMode } from "@/components/hub/search-bar";
import { ItemSearch } from "@/components/hub/item-search";
import { ProjectSwitcher } from "@/components/projects/project-switcher";
import { ScrollArea } from "@/components/ui/scroll-area";
import { Sidebar, SidebarContent, SidebarFooter, SidebarHeader, SidebarRail } from "@/components/ui/sidebar";
import type { KnowledgeItem } from "@/models/knowledge-item";
import { homePath, viewItemPath } from "@/lib/paths";
import { useStableNavigate } from "@/lib/stable-navigate";
import { UiStore } from "@/stores/ui-store";
import { Logo } from "./logo";
import { UserMenu } from "./user-menu";

// The scroll area lays its content out as a table, as wide as the content wants; as a block
// it keeps to the panel's width, so long titles are cut off instead of widening the panel.
const panelScroll = "min-h-0 flex-1 [&_[data-slot=scroll-area-viewport]>div]:!block";

export function AppSidebar(props: ComponentProps<typeof Sidebar>) {
  const navigate = useStableNavigate();
  const [mode, setMode] = useState<SidebarMode>("browse");
  const [searchQuery, setSearchQuery] = useState("");
  const [filters, setFilters] = useState<FilterState>(initialFilterState);

  const selectItem = (item: KnowledgeItem) => {
    UiStore.getState().setSelectedKnowledgeItem(item);
    navigate(viewItemPath(item.knowledgeItemType, item.id));
  };

  return (
    <Sidebar
      collapsible="icon"
      // The inner box clips the panel; the rail, placed against the outer box, keeps its
      // whole 16-pixel strip across the edge.
      className="*:data-[sidebar=sidebar]:flex-row *:data-[sidebar=sidebar]:overflow-hidden"
      {...props}
    >
      <Sidebar
        collapsible="none"
        className="w-[calc(var(--sidebar-width-icon)+1px)]! border-r"
        data-testid="icon-rail"
      >
        <SidebarContent>
          <KnowledgeHubNav />
        </SidebarContent>
        <SidebarFooter>
          <UserMenu />
        </SidebarFooter>
        <SidebarRail />
      </Sidebar>

      <Sidebar
        collapsible="none"
        className="hidden min-w-0 flex-1 transition-opacity duration-200 group-data-[collapsible=icon]:invisible group-data-[collapsible=icon]:opacity-0 md:flex"
        data-testid="sidebar-panel"
      >
        <SidebarHeader className="gap-3 border-b p-4">
          <Link to={homePath()} aria-label="Go to home page" className="self-center text-xl">
            <Logo />
          </Link>
          <ProjectSwitcher />
          <SearchBar
            searchQuery={searchQuery}
            onSearchQueryChange={setSearchQuery}
            mode={mode}
            onModeChange={setMode}
            showRecentSearches
          />
        </SidebarHeader>
        {mode === "search" ? (
          <SidebarContent>
            <ScrollArea className={panelScroll}>
              <ItemSearch
                filterState={filters}
                query={searchQuery}
                onSelectItem={selectItem}
                onBackToBrowse={() => {
                  setSearchQuery("");
                  setMode("browse");
                }}
              />
            </ScrollArea>
          </SidebarContent>
        ) : (
          <>
            <FiltersAndSort filters={filters} onFiltersChange={setFilters} />
            <SidebarContent>
              <ScrollArea className={panelScroll} data-testid="item-list-scroll">
                <KnowledgeItemList filterState={filters} />
              </ScrollArea>
            </SidebarContent>
          </>
        )}
      </Sidebar>
    </Sidebar>
  );
}
