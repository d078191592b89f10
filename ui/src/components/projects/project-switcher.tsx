import { ChevronsUpDown, Folders, LoaderCircle, Plus, Settings } from "lucide-react";
import type { ReactNode } from "react";
import {
  DropdownMenu,
  DropdownMenuContent,
  DropdownMenuItem,
  DropdownMenuLabel,
  DropdownMenuSeparator,
  DropdownMenuTrigger,
} from "@/components/ui/dropdown-menu";
import { SidebarMenu, SidebarMenuButton, SidebarMenuItem } from "@/components/ui/sidebar";
import { useSidebar } from "@/components/ui/sidebar-context";
import { useModal } from "@/hooks/use-modal";
import { cn, getInitials } from "@/lib/utils";
import { ProjectStore } from "@/stores/project-store";
import { useProjects } from "./use-projects";

const avatarBox = "flex size-8 shrink-0 items-center justify-center rounded-full text-xs font-medium";

const FoldersAvatar = () => (
  <span className={cn(avatarBox, "bg-slate-800")}>
    <Folders size={18} className="text-sky-400" />
  </span>
);

const InitialsAvatar = ({ name, className }: { name: string; className: string }) => (
  <span className={cn(avatarBox, className)}>{getInitials(name)}</span>
);

const ActionBox = ({ children }: { children: ReactNode }) => (
  <span className="flex size-6 items-center justify-center rounded-md border bg-slate-800">{children}</span>
);

export function ProjectSwitcher() {
  const { isMobile } = useSidebar();
  const { projects, isLoading, isStored, choose } = useProjects();
  const activeProject = ProjectStore((s) => s.activeProject);
  const { openCreateProjectModal, openManageProjectsModal } = useModal();

  if (isLoading) {
    return (
      <SidebarMenu>
        <SidebarMenuItem>
          <SidebarMenuButton size="lg" disabled aria-label="Loading projects">
            <LoaderCircle className="animate-spin" />
          </SidebarMenuButton>
        </SidebarMenuItem>
      </SidebarMenu>
    );
  }

  const name = activeProject?.name ?? "All Projects";
  return (
    <SidebarMenu>
      <SidebarMenuItem>
        <DropdownMenu>
          <DropdownMenuTrigger asChild>
            <SidebarMenuButton size="lg" aria-label={name}>
              {activeProject ? (
                <InitialsAvatar
                  name={activeProject.name}
                  className="bg-secondary text-secondary-foreground"
                />
              ) : (
                <FoldersAvatar />
              )}
              <span className="truncate font-semibold">{name}</span>
              <ChevronsUpDown className="ml-auto" />
            </SidebarMenuButton>
          </DropdownMenuTrigger>
          <DropdownMenuContent
            className="min-w-56 rounded-lg bg-slate-900"
            side={isMobile ? "bottom" : "right"}
            align="start"
            sideOffset={4}
          >
            <DropdownMenuItem className="focus:bg-sky-500" onSelect={() => choose(null)}>
              <FoldersAvatar />
              All Projects
            </DropdownMenuItem>
            <DropdownMenuLabel className="text-muted-foreground text-xs">Your Projects</DropdownMenuLabel>
            {projects.map((project) => {
              // A new project is listed at once but can be chosen only once it is stored.
              const pending = !isStored(project.id);
              return (
                <DropdownMenuItem
                  key={project.id}
                  disabled={pending}
                  aria-busy={pending || undefined}
                  className={cn("focus:bg-sky-500", activeProject?.id === project.id && "bg-slate-700")}
                  onSelect={() => choose(project)}
                >
                  <InitialsAvatar name={project.name} className="bg-slate-800 text-sky-400" />
                  <span className="truncate">{project.name}</span>
                  {pending && <LoaderCircle className="ml-auto animate-spin" />}
                </DropdownMenuItem>
              );
            })}
            <DropdownMenuSeparator />
            <DropdownMenuItem className="focus:bg-sky-500" onSelect={openCreateProjectModal}>
              <ActionBox>
                <Plus />
              </ActionBox>
              Add project
            </DropdownMenuItem>
            <DropdownMenuSeparator />
            <DropdownMenuItem className="focus:bg-sky-500" onSelect={openManageProjectsModal}>
              <ActionBox>
                <Settings />
              </ActionBox>
              Manage projects
            </DropdownMenuItem>
          </DropdownMenuContent>
        </DropdownMenu>
      </SidebarMenuItem>
    </SidebarMenu>
  );
}
