import type { CSSProperties, ReactNode } from "react";
import { ScrollArea } from "@/components/ui/scroll-area";
import { SidebarInset, SidebarProvider } from "@/components/ui/sidebar";
import { UiStore } from "@/stores/ui-store";
import { AppHeader } from "./app-header";
import { AppSidebar } from "./app-sidebar";
import { ContextSidebar } from "./context-sidebar";

const sidebarWidth = { "--sidebar-width": "20rem" } as CSSProperties;

export function AppLayout({ children }: { children: ReactNode }) {
  const contextCollapsed = UiStore((s) => s.isContextSidebarCollapsed);
  const setContextCollapsed = UiStore((s) => s.setContextSidebarCollapsed);
  return (
    <SidebarProvider style={sidebarWidth} className="h-svh">
      <AppSidebar />
      <SidebarInset className="h-svh min-w-0">
        <AppHeader />
        <ScrollArea className="min-h-0 flex-1 p-4">{children}</ScrollArea>
      </SidebarInset>
      <SidebarProvider
        style={sidebarWidth}
        className="w-auto min-h-0"
        open={!contextCollapsed}
        onOpenChange={(open) => setContextCollapsed(!open)}
      >
        <ContextSidebar />
      </SidebarProvider>
    </SidebarProvider>
  );
}
