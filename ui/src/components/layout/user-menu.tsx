import * as DropdownMenuPrimitive from "@radix-ui/react-dropdown-menu";
import { BadgeCheck, LogOut, RefreshCw, Settings, Sparkles } from "lucide-react";
import { useAuth } from "@/auth/use-auth";
import { UserAvatar } from "@/components/account/user-avatar";
import { displayName, emailLine } from "@/components/account/user-identity";
import { useAppVersion } from "@/components/account/use-app-version";
import { useAvatarUrl } from "@/components/account/use-avatar-url";
import { Button } from "@/components/ui/button";
import {
  DropdownMenu,
  DropdownMenuContent,
  DropdownMenuGroup,
  DropdownMenuItem,
  DropdownMenuLabel,
  DropdownMenuSeparator,
  DropdownMenuTrigger,
} from "@/components/ui/dropdown-menu";
import { SidebarMenu, SidebarMenuButton, SidebarMenuItem } from "@/components/ui/sidebar";
import { useSidebar } from "@/components/ui/sidebar-context";
import { Skeleton } from "@/components/ui/skeleton";
import { useAccountAiDetails } from "@/lib/analytics";
import { AVATAR_URL_STORAGE_KEY } from "@/lib/storage-keys";
import { cn } from "@/lib/utils";
import { accountPath, routePatterns, settingsPath } from "@/lib/paths";
import { useStableNavigate } from "@/lib/stable-navigate";

function Identity({ avatar, name, email }: { avatar: string | null; name: string; email: string }) {
  return (
    <>
      <UserAvatar src={avatar} name={name} />
      <div className="grid min-w-0 flex-1 text-left text-sm leading-tight">
        <span className="truncate font-semibold">{name}</span>
        {email && <span className="text-muted-foreground truncate text-xs">{email}</span>}
      </div>
    </>
  );
}

export function UserMenu() {
  const { user, isLoading, logout } = useAuth();
  const { isMobile } = useSidebar();
  const navigate = useStableNavigate();
  const avatar = useAvatarUrl(user?.picture);
  const { version, isChecking, checkForUpdates } = useAppVersion();
  const showAiDetails = useAccountAiDetails();

  const name = displayName(user);
  const email = emailLine(user);

  const handleLogout = async () => {
    await logout();
    localStorage.removeItem(AVATAR_URL_STORAGE_KEY);
    navigate(routePatterns.login);
  };

  return (
    <SidebarMenu>
      <SidebarMenuItem>
        <DropdownMenu>
          <DropdownMenuTrigger asChild>
            <SidebarMenuButton
              size="lg"
              aria-label={`User menu for ${name}`}
              className="data-[state=open]:bg-sidebar-accent data-[state=open]:text-sidebar-accent-foreground md:h-8 md:p-0"
            >
              {isLoading || !user ? (
                <>
                  <Skeleton data-testid="user-menu-skeleton" className="size-8 shrink-0 rounded-full" />
                  <div className="grid flex-1 gap-1">
                    <Skeleton className="h-3 w-24" />
                    <Skeleton className="h-3 w-32" />
                  </div>
                </>
              ) : (
                <Identity avatar={avatar} name={name} email={email} />
              )}
            </SidebarMenuButton>
          </DropdownMenuTrigger>
          <DropdownMenuContent
            side={isMobile ? "bottom" : "right"}
            align="end"
            sideOffset={4}
            className="w-(--radix-dropdown-menu-trigger-width) min-w-56 rounded-lg"
          >
            <DropdownMenuLabel className="p-0 font-normal">
              <div className="flex items-center gap-2 px-1 py-1.5">
                <Identity avatar={avatar} name={name} email={email === name ? "" : email} />
              </div>
            </DropdownMenuLabel>
            {showAiDetails && (
              <>
                <DropdownMenuSeparator />
                <DropdownMenuGroup>
                  <DropdownMenuItem>
                    <Sparkles />
                    Upgrade to Pro
                  </DropdownMenuItem>
                </DropdownMenuGroup>
              </>
            )}
            <DropdownMenuSeparator />
            <DropdownMenuGroup>
              <DropdownMenuItem disabled={!user} onSelect={() => navigate(accountPath())}>
                <BadgeCheck />
                Account
              </DropdownMenuItem>
              <DropdownMenuItem disabled={!user} onSelect={() => navigate(settingsPath())}>
                <Settings />
                Settings
              </DropdownMenuItem>
            </DropdownMenuGroup>
            <DropdownMenuSeparator />
            <DropdownMenuItem onSelect={() => void handleLogout()}>
              <LogOut />
              Log Out
            </DropdownMenuItem>
            {version && (
              <>
                <DropdownMenuSeparator />
                <div className="text-muted-foreground flex items-center justify-between gap-2 px-2 py-1.5 text-xs">
                  <span>App version {version}</span>
                  {/* A menu entry of its own, so the arrow keys reach it; the menu stays open.
                      Disabled for the menu only (aria-disabled): a disabled button would drop
                      the keyboard focus out of the menu while the check runs. */}
                  <DropdownMenuPrimitive.Item
                    asChild
                    disabled={isChecking}
                    onSelect={(event) => {
                      event.preventDefault();
                      void checkForUpdates();
                    }}
                  >
                    <Button
                      variant="ghost"
                      size="icon"
                      className="data-[highlighted]:bg-accent data-[disabled]:opacity-50 size-6"
                      title="Check for updates"
                      aria-label="Check for updates"
                    >
                      <RefreshCw className={cn("size-3", isChecking && "animate-spin")} />
                    </Button>
                  </DropdownMenuPrimitive.Item>
                </div>
              </>
            )}
          </DropdownMenuContent>
        </DropdownMenu>
      </SidebarMenuItem>
    </SidebarMenu>
  );
}
