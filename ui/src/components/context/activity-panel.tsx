import { useMemo, useState } from "react";
import { ChevronDown, ChevronUp, Clock, Funnel } from "lucide-react";
import { Button } from "@/components/ui/button";
import {
  DropdownMenu,
  DropdownMenuCheckboxItem,
  DropdownMenuContent,
  DropdownMenuLabel,
  DropdownMenuSeparator,
  DropdownMenuTrigger,
} from "@/components/ui/dropdown-menu";
import { Input } from "@/components/ui/input";
import { Tooltip, TooltipContent, TooltipTrigger } from "@/components/ui/tooltip";
import { ActivityEntry } from "./activity-entry";
import { activityMatches, groupActivities, type ActivityGroup } from "./activity-groups";
import { activityItemKinds } from "./activity-kinds";
import { sampleActivities } from "./activity-sample";

const allKinds = activityItemKinds.map((entry) => entry.kind as string);

function GroupSection({ group }: { group: ActivityGroup }) {
  const [open, setOpen] = useState(true);
  const Chevron = open ? ChevronUp : ChevronDown;
  return (
    <section className="flex flex-col gap-2">
      <button
        type="button"
        aria-expanded={open}
        onClick={() => setOpen(!open)}
        className="text-muted-foreground hover:text-foreground flex items-center gap-2 text-xs font-semibold uppercase"
      >
        <Clock className="size-3.5" />
        <span className="flex-1 text-left">{group.title}</span>
        <Chevron className="size-3.5" />
      </button>
      {open && (
        <ul className="flex flex-col">
          {group.activities.map((activity) => (
            <ActivityEntry key={activity.id} activity={activity} />
          ))}
        </ul>
      )}
    </section>
  );
}

/** A sample activity feed, grouped by day, filtered by text and item kind. */
export function ActivityPanel() {
  const [{ activities, openedAt }] = useState(() => {
    const now = new Date();
    return { activities: sampleActivities(now.getTime()), openedAt: now };
  });
  const [query, setQuery] = useState("");
  const [checked, setChecked] = useState<ReadonlySet<string>>(() => new Set(allKinds));

  const groups = useMemo(
    () =>
      groupActivities(
        activities.filter((activity) => activityMatches(activity, query, checked)),
        openedAt,
      ),
    [activities, query, checked, openedAt],
  );

  const toggle = (kind: string) =>
    setChecked((current) => {
      const next = new Set(current);
      if (!next.delete(kind)) next.add(kind);
      return next;
    });

  const filtering = query !== "" || checked.size < allKinds.length;

  return (
    <div className="flex flex-col gap-3">
      <div className="flex items-center gap-2">
        <DropdownMenu>
          <Tooltip>
            <TooltipTrigger asChild>
              <DropdownMenuTrigger asChild>
                <Button
                  variant="outline"
                  size="icon"
                  className="size-9 shrink-0"
                  aria-label="Filter activities"
                >
                  <Funnel />
                </Button>
              </DropdownMenuTrigger>
            </TooltipTrigger>
            <TooltipContent>Filter activities</TooltipContent>
          </Tooltip>
          <DropdownMenuContent align="start" className="w-56">
            <DropdownMenuLabel>Filter by type</DropdownMenuLabel>
            <DropdownMenuSeparator />
            {activityItemKinds.map(({ kind, filterLabel, icon: Icon, colour }) => (
              <DropdownMenuCheckboxItem
                key={kind}
                checked={checked.has(kind)}
                onCheckedChange={() => toggle(kind)}
                // Several kinds are usually toggled in one go, so the menu stays open.
                onSelect={(event) => event.preventDefault()}
              >
                <Icon className={colour} />
                {filterLabel}
              </DropdownMenuCheckboxItem>
            ))}
          </DropdownMenuContent>
        </DropdownMenu>
        <Input
          value={query}
          onChange={(event) => setQuery(event.target.value)}
          placeholder="Search activities..."
        />
      </div>
      {groups.length === 0 ? (
        <p className="text-muted-foreground py-6 text-center text-sm">
          {filtering ? "No matching activities found" : "No activities yet"}
        </p>
      ) : (
        groups.map((group) => <GroupSection key={group.title} group={group} />)
      )}
    </div>
  );
}
