import type { CSSProperties, ReactNode } from "react";
import { DismissableLayer } from "@radix-ui/react-dismissable-layer";
import { ScrollArea } from "@/components/ui/scroll-area";
import { SidebarInset, SidebarProvider } from "@/components/ui/sidebar";
import { useSidebar } from "@/components/ui/sidebar-context";
import { useIsMobile } from "@/hooks/use-is-mobile";
import { useMediaQuery } from "@/hooks/use-media-query";
import { cn } from "@/lib/utils";
import { UiStore } from "@/stores/ui-store";
import { AppHeader } from "./app-header";
import { AppSidebar } from "./app-sidebar";
import { ContextSidebar } from "./context-sidebar";

const sidebarWidth = { "--sidebar-width": "20rem" } as CSSProperties;

// Beside two open 20rem sidebars the page keeps 30rem only from a 70rem window up (53rem
// with the left one folded to its 3rem rail). Narrower, the context sidebar gives up its
// gap and lies over the page, which keeps a readable width under it. Lying over the page,
// it closes as an overlay does: with Escape, or a press anywhere outside it.
const overlayBelow = { expanded: "70rem", collapsed: "53rem" } as const;
const overlayClasses =
  "data-[overlay=true]:**:data-[slot=sidebar-gap]:w-0 data-[overlay=true]:**:data-[slot=sidebar-container]:shadow-2xl";

/** The context sidebar's own provider; inside the outer one, whose state decides the overlay. */
function ContextSidebarFrame() {
  const { state } = useSidebar();
  const overlay = useMediaQuery(`(width < ${overlayBelow[state]})`);
  // Below the tablet breakpoint the sidebar is hidden, or is the kit's sheet with its own dismissal.
  const { isTablet } = useIsMobile();
  const collapsed = UiStore((s) => s.isContextSidebarCollapsed);
  const setCollapsed = UiStore((s) => s.setContextSidebarCollapsed);
  const dismissable = overlay && !isTablet && !collapsed;
  return (
    // One layer among the kit's menus and dialogs: Escape reaches it only when none of theirs
    // is open above it, and a press inside a menu opened from the sidebar counts as inside.
    <DismissableLayer
      asChild
      onDismiss={dismissable ? () => setCollapsed(true) : undefined}
      // The focus may go to the page, as with the sidebar beside it; only a press closes it.
      onFocusOutside={(event) => event.preventDefault()}
    >
      <SidebarProvider
        style={sidebarWidth}
        data-overlay={overlay}
        className={cn("w-auto min-h-0", overlayClasses)}
        open={!collapsed}
        onOpenChange={(open) => setCollapsed(!open)}
      >
        <ContextSidebar />
      </SidebarProvider>
    </DismissableLayer>
  );
}

export function AppLayout({ children }: { children: ReactNode }) {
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
      <ContextSidebarFrame />
    </SidebarProvider>
  );
}
