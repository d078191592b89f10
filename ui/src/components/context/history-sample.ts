import { DAY_MS, HOUR_MS, MINUTE_MS } from "@/lib/relative-time";
import type { ChatMessage } from "./chat-message";

export interface Conversation {
  id: string;
  title: string;
  summary: string;
  timestamp: Date;
  model: string;
  messages: ChatMessage[];
}

export interface PastSearch {
  id: string;
  query: string;
  resultCount: number;
  timestamp: Date;
  project: string;
}

function chat(id: string, at: number, lines: [ChatMessage["role"], string][]): ChatMessage[] {
  return lines.map(([role, content], index) => ({
    id: `${id}-${index}`,
    role,
    content,
    timestamp: new Date(at + index * MINUTE_MS),
  }));
}

/** Three past conversations and four past searches, dated back from `now`. */
export function sampleHistory(now: number): { conversations: Conversation[]; searches: PastSearch[] } {
  const conversations: Conversation[] = [
    {
      id: "c1",
      title: "Caching API responses",
      summary: "Compared HTTP caching headers with an in-memory cache for the items endpoint.",
      timestamp: new Date(now - 30 * MINUTE_MS),
      model: "GPT-4o",
      messages: chat("c1", now - 30 * MINUTE_MS, [
        ["user", "Should I cache the items endpoint in memory or with HTTP headers?"],
        ["assistant", "For data that changes per user, start with ETags and short max-age values."],
        ["user", "And when the list is large?"],
        ["assistant", "Then page it and cache each page under its own key."],
      ]),
    },
    {
      id: "c2",
      title: "Docker build speed",
      summary: "Ordering layers so that dependency installs stay cached between builds.",
      timestamp: new Date(now - 3 * HOUR_MS),
      model: "Claude 3",
      messages: chat("c2", now - 3 * HOUR_MS, [
        ["user", "Why does my Docker build reinstall packages every time?"],
        [
          "assistant",
          "Copy the lock file and install before copying the sources, so that layer stays cached.",
        ],
      ]),
    },
    {
      id: "c3",
      title: "Runbook for failed deploys",
      summary: "Drafted the first steps to take when a deploy leaves the service unhealthy.",
      timestamp: new Date(now - 1 * DAY_MS),
      model: "Gemini Pro",
      messages: chat("c3", now - 1 * DAY_MS, [
        ["user", "What belongs in a runbook for a failed deploy?"],
        ["assistant", "Who to tell, how to roll back, how to check health, and where the logs are."],
      ]),
    },
  ];
  const searches: PastSearch[] = [
    {
      id: "s1",
      query: "react query invalidation",
      resultCount: 8,
      timestamp: new Date(now - 15 * MINUTE_MS),
      project: "Frontend",
    },
    {
      id: "s2",
      query: "postgres index",
      resultCount: 5,
      timestamp: new Date(now - 2 * HOUR_MS),
      project: "Backend",
    },
    {
      id: "s3",
      query: "kubernetes probes",
      resultCount: 3,
      timestamp: new Date(now - 1 * DAY_MS),
      project: "Infrastructure",
    },
    {
      id: "s4",
      query: "oauth pkce",
      resultCount: 12,
      timestamp: new Date(now - 2 * DAY_MS),
      project: "Security",
    },
  ];
  return { conversations, searches };
}
