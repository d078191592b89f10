import type { ComponentProps } from "react";
import { Link } from "react-router";
import {
  Sidebar,
  SidebarContent,
  SidebarFooter,
  SidebarHeader,
  SidebarRail,
} from "@/components/ui/sidebar";
import { homePath } from "@/routes/paths";
import { Logo } from "./logo";
import { UserMenu } from "./user-menu";

// The hub navigation, project switcher, search, filters and item list fill the marked slots
// when the browsing screens are built.
export function AppSidebar(props: ComponentProps<typeof Sidebar>) {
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
        <SidebarContent />
        <SidebarFooter>
          <UserMenu />
        </SidebarFooter>
        <SidebarRail />
      </Sidebar>

      <Sidebar
        collapsible="none"
        className="hidden flex-1 transition-opacity duration-200 group-data-[collapsible=icon]:invisible group-data-[collapsible=icon]:opacity-0 md:flex"
        data-testid="sidebar-panel"
      >
        <SidebarHeader className="gap-3 border-b p-4">
          <Link to={homePath()} aria-label="Go to home page" className="self-center text-xl">
            <Logo />
          </Link>
        </SidebarHeader>
        <SidebarContent className="text-muted-foreground p-4 text-sm">
          The item list is not there yet.
        </SidebarContent>
      </Sidebar>
    </Sidebar>
  );
}
