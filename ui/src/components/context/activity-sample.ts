import { DAY_MS, HOUR_MS, MINUTE_MS } from "@/lib/relative-time";

export interface ActivityDetails {
  title: string;
  description: string;
  itemKind?: string;
  project?: string;
  path?: string;
  language?: string;
  version?: string;
  tags?: string[];
  before?: string;
  after?: string;
  collaborators?: string[];
  url?: string;
}

export interface Activity {
  id: string;
  kind: string;
  timestamp: Date;
  details: ActivityDetails;
}

/** Nine sample activities, from half an hour to twelve days before `now`. */
export function sampleActivities(now: number): Activity[] {
  const at = (ago: number) => new Date(now - ago);
  return [
    {
      id: "a1",
      kind: "code_snippet_edit",
      timestamp: at(30 * MINUTE_MS),
      details: {
        title: "Edited useDebounce hook",
        description: "Cleared the pending timer when the component unmounts",
        itemKind: "code_snippet",
        project: "Frontend",
        path: "src/hooks/use-debounce.ts",
        language: "TypeScript",
        tags: ["react", "hooks"],
        before: "useEffect(() => { setTimeout(update, delay); }, [value]);",
        after:
          "useEffect(() => { const t = setTimeout(update, delay); return () => clearTimeout(t); }, [value]);",
      },
    },
    {
      id: "a2",
      kind: "ai_conversation",
      timestamp: at(45 * MINUTE_MS),
      details: {
        title: "Asked about caching strategies",
        description: "Compared HTTP caching headers with an in-memory cache",
      },
    },
    {
      id: "a3",
      kind: "system_design_create",
      timestamp: at(90 * MINUTE_MS),
      details: {
        title: "Created event pipeline design",
        description: "Queue, workers and the dead-letter path",
        itemKind: "system_design",
        project: "Backend",
        collaborators: ["Grace", "Linus"],
        tags: ["architecture"],
      },
    },
    {
      id: "a4",
      kind: "github_repo_link",
      timestamp: at(25 * HOUR_MS),
      details: {
        title: "Linked tanstack/query",
        description: "Added the repository to the frontend references",
        itemKind: "github_repo",
        project: "Frontend",
        url: "https://github.com/TanStack/query",
        tags: ["react", "data-fetching"],
      },
    },
    {
      id: "a5",
      kind: "documentation_update",
      timestamp: at(26 * HOUR_MS),
      details: {
        title: "Updated database migration guide",
        description: "Added a section on rolling back",
        itemKind: "documentation",
        project: "Backend",
        tags: ["database"],
      },
    },
    {
      id: "a6",
      kind: "openapi_update",
      timestamp: at(3 * DAY_MS),
      details: {
        title: "Updated Items API specification",
        description: "New paging parameters on the list endpoint",
        itemKind: "openapi",
        project: "Backend",
        version: "2.1.0",
        tags: ["api"],
      },
    },
    {
      id: "a7",
      kind: "note_create",
      timestamp: at(4 * DAY_MS),
      details: {
        title: "Created release checklist",
        description: "Steps to walk through before tagging a release",
        itemKind: "note",
        project: "Operations",
        tags: ["process"],
      },
    },
    {
      id: "a8",
      kind: "runbook_create",
      timestamp: at(10 * DAY_MS),
      details: {
        title: "Created failed deploy runbook",
        description: "What to do when a deploy leaves the service unhealthy",
        itemKind: "runbook",
        project: "Operations",
        tags: ["incident", "deploy"],
      },
    },
    {
      id: "a9",
      kind: "link_create",
      timestamp: at(12 * DAY_MS),
      details: {
        title: "Saved accessibility guidelines",
        description: "The W3C's recommendations for accessible content",
        itemKind: "link",
        url: "https://www.w3.org/WAI/standards-guidelines/wcag/",
        tags: ["accessibility"],
      },
    },
  ];
}
