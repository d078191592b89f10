import type { ComponentProps, ComponentType } from "react";
import { Activity, History, MessagesSquare, Plus, type LucideIcon } from "lucide-react";
import { ActivityPanel } from "@/components/context/activity-panel";
import { AssistantChatPanel } from "@/components/context/assistant-chat-panel";
import { HistoryPanel } from "@/components/context/history-panel";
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
  panel: ComponentType;
}

export const contextTabs: ContextTabInfo[] = [
  {
    id: "ai-assistant",
    label: "Assistant",
    icon: MessagesSquare,
    footerIcon: Plus,
    footerLabel: "New Chat",
    panel: AssistantChatPanel,
  },
  {
    id: "history",
    label: "History",
    icon: History,
    footerIcon: History,
    footerLabel: "Clear History",
    panel: HistoryPanel,
  },
  {
    id: "activity",
    label: "Activity",
    icon: Activity,
    footerIcon: Activity,
    footerLabel: "Clear Activity",
    panel: ActivityPanel,
  },
];

export function ContextSidebar({ className, ...props }: ComponentProps<typeof Sidebar>) {
  const collapsed = UiStore((s) => s.isContextSidebarCollapsed);
  const activeTab = UiStore((s) => s.activeContextTab);
  const setActiveTab = UiStore((s) => s.setActiveContextTab);
  const active = contextTabs.find((tab) => tab.id === activeTab) ?? contextTabs[0];
  const FooterIcon = active.footerIcon;
  // Only the active tab's panel is mounted, so each visit starts from its sample content.
  const Panel = active.panel;

  return (
    <Sidebar
      side="right"
      collapsible="offcanvas"
      data-testid="context-sidebar"
      data-collapsed={collapsed}
      className={cn(
        "border-l transition-all duration-200 sm:hidden md:flex",
        // Invisible as well, so the closed panel's controls leave the tab order.
        collapsed && "invisible w-0 translate-x-full opacity-0",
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
          <Panel key={active.id} />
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
