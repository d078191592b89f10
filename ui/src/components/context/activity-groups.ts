import type { Activity } from "./activity-sample";

export interface ActivityGroup {
  title: "Today" | "Yesterday" | "This Week" | "Older";
  activities: Activity[];
}

const dayStart = (date: Date, daysBack = 0) =>
  new Date(date.getFullYear(), date.getMonth(), date.getDate() - daysBack);

/** Groups by local calendar day: today, yesterday, since Sunday 00:00, and the rest. */
export function groupActivities(activities: Activity[], now: Date): ActivityGroup[] {
  const today = dayStart(now).getTime();
  const yesterday = dayStart(now, 1).getTime();
  const weekStart = dayStart(now, now.getDay()).getTime();
  const groups: ActivityGroup[] = [
    { title: "Today", activities: [] },
    { title: "Yesterday", activities: [] },
    { title: "This Week", activities: [] },
    { title: "Older", activities: [] },
  ];
  for (const activity of activities) {
    const time = activity.timestamp.getTime();
    const index = time >= today ? 0 : time >= yesterday ? 1 : time >= weekStart ? 2 : 3;
    groups[index].activities.push(activity);
  }
  return groups.filter((group) => group.activities.length > 0);
}

/** Whether an activity passes the search text and the checked item kinds. */
export function activityMatches(
  activity: Activity,
  query: string,
  checkedKinds: ReadonlySet<string>,
): boolean {
  const { details } = activity;
  const needle = query.toLowerCase();
  const hit = [details.title, details.description, details.project ?? "", ...(details.tags ?? [])].some(
    (text) => text.toLowerCase().includes(needle),
  );
  return hit && (!details.itemKind || checkedKinds.has(details.itemKind));
}
