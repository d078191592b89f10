import { LogOut } from "lucide-react";
import { useAuth } from "@/auth/use-auth";
import {
  DropdownMenu,
  DropdownMenuContent,
  DropdownMenuItem,
  DropdownMenuLabel,
  DropdownMenuSeparator,
  DropdownMenuTrigger,
} from "@/components/ui/dropdown-menu";
import { SidebarMenu, SidebarMenuButton, SidebarMenuItem } from "@/components/ui/sidebar";
import { getInitials } from "@/lib/utils";

// A small stand-in until the full user menu arrives: who is signed in, and signing out.
export function UserMenu() {
  const { user, logout } = useAuth();
  const name = user?.name || user?.email?.split("@")[0] || "User";
  return (
    <SidebarMenu>
      <SidebarMenuItem>
        <DropdownMenu>
          <DropdownMenuTrigger asChild>
            <SidebarMenuButton
              size="lg"
              className="size-8 justify-center p-0"
              aria-label={`User menu for ${name}`}
            >
              <span className="bg-muted flex size-8 shrink-0 items-center justify-center rounded-lg text-xs font-medium">
                {getInitials(name)}
              </span>
            </SidebarMenuButton>
          </DropdownMenuTrigger>
          <DropdownMenuContent side="right" align="end" className="min-w-56">
            <DropdownMenuLabel>
              <div className="truncate font-semibold">{name}</div>
              <div className="text-muted-foreground truncate text-xs">{user?.email ?? ""}</div>
            </DropdownMenuLabel>
            <DropdownMenuSeparator />
            <DropdownMenuItem onSelect={() => void logout()}>
              <LogOut />
              Log out
            </DropdownMenuItem>
          </DropdownMenuContent>
        </DropdownMenu>
      </SidebarMenuItem>
    </SidebarMenu>
  );
}
