import type { CSSProperties, ReactNode } from "react";
import { ScrollArea } from "@/components/ui/scroll-area";
import { SidebarInset, SidebarProvider } from "@/components/ui/sidebar";
import { cn } from "@/lib/utils";
import { UiStore } from "@/stores/ui-store";
import { AppHeader } from "./app-header";
import { AppSidebar } from "./app-sidebar";
import { ContextSidebar } from "./context-sidebar";

const sidebarWidth = { "--sidebar-width": "20rem" } as CSSProperties;

// Beside two open 20rem sidebars the page keeps 30rem only from a 70rem window up (53rem
// with the left one folded to its 3rem rail). Narrower, the context sidebar gives up its
// gap and lies over the page, which keeps a readable width under it.
const contextOverlay = [
  "max-[70rem]:peer-data-[state=expanded]:**:data-[slot=sidebar-gap]:w-0",
  "max-[70rem]:peer-data-[state=expanded]:**:data-[slot=sidebar-container]:shadow-2xl",
  "max-[53rem]:peer-data-[state=collapsed]:**:data-[slot=sidebar-gap]:w-0",
  "max-[53rem]:peer-data-[state=collapsed]:**:data-[slot=sidebar-container]:shadow-2xl",
].join(" ");

export function AppLayout({ children }: { children: ReactNode }) {
  const contextCollapsed = UiStore((s) => s.isContextSidebarCollapsed);
  const setContextCollapsed = UiStore((s) => s.setContextSidebarCollapsed);
  return (
    <SidebarProvider style={sidebarWidth} className="h-svh">
      <AppSidebar />
      <SidebarInset className="h-svh min-w-0">
        <AppHeader />
        {/* The page takes the area's width (the scroll area's own wrapper would grow to the
            page's widest row), so wide rows wrap or scroll in their own box instead of being cut. */}
        <ScrollArea className="min-h-0 flex-1 p-4 [&>[data-slot=scroll-area-viewport]>div]:!block">
          {children}
        </ScrollArea>
      </SidebarInset>
      <SidebarProvider
        style={sidebarWidth}
        className={cn("w-auto min-h-0", contextOverlay)}
        open={!contextCollapsed}
        onOpenChange={(open) => setContextCollapsed(!open)}
      >
        <ContextSidebar />
      </SidebarProvider>
    </SidebarProvider>
  );
}
