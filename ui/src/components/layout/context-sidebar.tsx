import type { ComponentProps } from "react";
import { Activity, History, MessagesSquare, Plus, type LucideIcon } from "lucide-react";
import { ScrollArea } from "@/components/ui/scroll-area";
import {
  Sidebar,
  SidebarContent,
  SidebarFooter,
  SidebarHeader,
  SidebarMenu,
  SidebarMenuButton,
  SidebarMenuItem,
  SidebarRail,
} from "@/components/ui/sidebar";
import { Tabs, TabsList, TabsTrigger } from "@/components/ui/tabs";
import { cn } from "@/lib/utils";
import { UiStore, type ContextTab } from "@/stores/ui-store";

interface ContextTabInfo {
  id: ContextTab;
  label: string;
  icon: LucideIcon;
  footerIcon: LucideIcon;
  footerLabel: string;
}

export const contextTabs: ContextTabInfo[] = [
  { id: "ai-assistant", label: "Assistant", icon: MessagesSquare, footerIcon: Plus, footerLabel: "New Chat" },
  { id: "history", label: "History", icon: History, footerIcon: History, footerLabel: "Clear History" },
  { id: "activity", label: "Activity", icon: Activity, footerIcon: Activity, footerLabel: "Clear Activity" },
];

// The panels' sample content arrives with the demonstration screens.
function ContextPanel({ tab }: { tab: ContextTabInfo }) {
  return <p className="text-muted-foreground p-2 text-sm">{tab.label} is not there yet.</p>;
}

export function ContextSidebar({ className, ...props }: ComponentProps<typeof Sidebar>) {
  const collapsed = UiStore((s) => s.isContextSidebarCollapsed);
  const activeTab = UiStore((s) => s.activeContextTab);
  const setActiveTab = UiStore((s) => s.setActiveContextTab);
  const active = contextTabs.find((tab) => tab.id === activeTab) ?? contextTabs[0];
  const FooterIcon = active.footerIcon;

  return (
    <Sidebar
      side="right"
      collapsible="offcanvas"
      data-testid="context-sidebar"
      data-collapsed={collapsed}
      className={cn(
        "border-l transition-all duration-200 sm:hidden md:flex",
        collapsed && "w-0 translate-x-full opacity-0",
        className,
      )}
      {...props}
    >
      <SidebarHeader className="h-12 justify-center border-b">
        <Tabs value={activeTab} onValueChange={(value) => setActiveTab(value as ContextTab)}>
          <TabsList className="w-full">
            {contextTabs.map(({ id, label, icon: Icon }) => (
              <TabsTrigger key={id} value={id} className="flex-1">
                <Icon />
                {label}
              </TabsTrigger>
            ))}
          </TabsList>
        </Tabs>
      </SidebarHeader>
      <SidebarContent>
        <ScrollArea className="h-full p-2">
          <ContextPanel tab={active} />
        </ScrollArea>
      </SidebarContent>
      <SidebarFooter>
        <SidebarMenu>
          <SidebarMenuItem>
            <SidebarMenuButton>
              <FooterIcon />
              <span>{active.footerLabel}</span>
            </SidebarMenuButton>
          </SidebarMenuItem>
        </SidebarMenu>
      </SidebarFooter>
      <SidebarRail />
    </Sidebar>
  );
}
