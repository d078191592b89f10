import { useState, type ReactNode } from "react";
import {
  ArrowRight,
  Copy,
  Download,
  ExternalLink,
  Eye,
  FilePen,
  RotateCcw,
  Share2,
  type LucideIcon,
} from "lucide-react";
import { Badge } from "@/components/ui/badge";
import { Button } from "@/components/ui/button";
import { formatClockTime } from "@/lib/relative-time";
import { cn } from "@/lib/utils";
import { activityLook, itemKindLabel } from "./activity-kinds";
import type { Activity } from "./activity-sample";

function Action({ icon: Icon, children }: { icon: LucideIcon; children: string }) {
  return (
    <Button variant="ghost" size="sm" className="h-6 px-2 text-xs">
      <Icon />
      {children}
    </Button>
  );
}

function ActionLink({ href, children }: { href: string; children: string }) {
  return (
    <Button variant="ghost" size="sm" className="h-6 px-2 text-xs" asChild>
      <a href={href} target="_blank" rel="noopener noreferrer">
        <ExternalLink />
        {children}
      </a>
    </Button>
  );
}

// Placeholders for what a real activity feed would offer; only the two links lead anywhere.
function actionsOf({ kind, details }: Activity): ReactNode[] {
  const actions: ReactNode[] = [];
  switch (details.itemKind) {
    case "code_snippet":
      actions.push(<Action icon={Eye}>View</Action>, <Action icon={Copy}>Copy</Action>);
      break;
    case "github_repo":
      if (details.url) actions.push(<ActionLink href={details.url}>Open repo</ActionLink>);
      break;
    case "documentation":
      actions.push(<Action icon={Eye}>View docs</Action>);
      break;
    case "note":
      actions.push(<Action icon={Eye}>View</Action>, <Action icon={FilePen}>Edit</Action>);
      break;
    case "link":
      if (details.url) actions.push(<ActionLink href={details.url}>Visit link</ActionLink>);
      break;
    case "openapi":
      actions.push(<Action icon={Eye}>View spec</Action>, <Action icon={Download}>Download</Action>);
      break;
    case "system_design":
      actions.push(<Action icon={Eye}>View design</Action>);
      if (details.collaborators?.length) actions.push(<Action icon={Share2}>Share</Action>);
      break;
    case "runbook":
      actions.push(<Action icon={Eye}>View runbook</Action>);
      break;
  }
  if (kind === "file_delete") actions.push(<Action icon={RotateCcw}>Restore</Action>);
  if (kind === "ai_conversation") actions.push(<Action icon={ArrowRight}>Continue chat</Action>);
  return actions;
}

export function ActivityEntry({ activity }: { activity: Activity }) {
  const [showDetails, setShowDetails] = useState(false);
  const { details } = activity;
  const { icon: Icon, colour } = activityLook(activity.kind);
  const hasChange = details.before !== undefined || details.after !== undefined;
  const label = details.itemKind ? itemKindLabel(details.itemKind) : "";

  return (
    <li data-testid="activity" className="relative flex gap-3 pb-4 pl-1">
      <span className="bg-border absolute top-8 bottom-0 left-[19px] w-px" aria-hidden />
      <span className={cn("z-10 flex size-8 shrink-0 items-center justify-center rounded-full", colour)}>
        <Icon className="size-4" />
      </span>
      <div className="flex min-w-0 flex-1 flex-col gap-1.5">
        <div className="flex items-start justify-between gap-2">
          <div className="min-w-0">
            <p className="text-sm font-medium">{details.title}</p>
            <p className="text-muted-foreground text-xs">{details.description}</p>
          </div>
          <time className="text-muted-foreground shrink-0 text-xs">
            {formatClockTime(activity.timestamp)}
          </time>
        </div>
        <div className="flex flex-wrap gap-1">
          {label && <Badge variant="secondary">{label}</Badge>}
          {details.project && <Badge variant="outline">{details.project}</Badge>}
          {details.path && (
            <Badge variant="outline" className="font-mono">
              {details.path}
            </Badge>
          )}
          {details.language && <Badge variant="outline">{details.language}</Badge>}
          {details.version && <Badge variant="outline">v{details.version}</Badge>}
          {details.tags?.map((tag) => (
            <Badge key={tag} variant="outline">
              #{tag}
            </Badge>
          ))}
        </div>
        {hasChange && (
          <div className="flex flex-col gap-1">
            <Button
              variant="link"
              size="sm"
              className="h-auto self-start p-0 text-xs"
              onClick={() => setShowDetails((shown) => !shown)}
            >
              {showDetails ? "Hide details" : "Show details"}
            </Button>
            {showDetails && (
              <pre className="bg-muted overflow-x-auto rounded-md p-2 font-mono text-xs">
                {details.before !== undefined && <div className="text-red-500">- {details.before}</div>}
                {details.after !== undefined && <div className="text-green-500">+ {details.after}</div>}
              </pre>
            )}
          </div>
        )}
        <div className="flex flex-wrap gap-1">
          {actionsOf(activity).map((action, index) => (
            <span key={index}>{action}</span>
          ))}
        </div>
      </div>
    </li>
  );
}
