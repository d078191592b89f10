import { DAY_MS, HOUR_MS } from "@/lib/relative-time";
import { KnowledgeItemType } from "@/models/knowledge-item-type";

// The dashboard's fixed sample content; nothing here comes from the back end.

export interface SampleItem {
  id: string;
  type: KnowledgeItemType;
  title: string;
  description: string;
  tags: string[];
  createdAt: number;
  updatedAt: number;
}

const now = Date.now();

export const recentItems: SampleItem[] = [
  {
    id: "1",
    type: KnowledgeItemType.CodeSnippet,
    title: "Debounced search hook",
    description: "A React hook that waits for the user to stop typing before it runs a search query.",
    tags: ["react", "typescript", "hooks"],
    createdAt: now - 12 * DAY_MS,
    updatedAt: now - 2 * HOUR_MS,
  },
  {
    id: "2",
    type: KnowledgeItemType.Note,
    title: "Release checklist",
    description: "Steps to walk through before tagging a release: changelog, version bump, smoke test.",
    tags: ["process", "release"],
    createdAt: now - 20 * DAY_MS,
    updatedAt: now - 1 * DAY_MS,
  },
  {
    id: "3",
    type: KnowledgeItemType.Documentation,
    title: "Database migration guide",
    description: "How schema migrations are written, reviewed and rolled out without downtime.",
    tags: ["database", "sql", "operations"],
    createdAt: now - 30 * DAY_MS,
    updatedAt: now - 3 * DAY_MS,
  },
];

export const starredItems: SampleItem[] = [
  {
    id: "4",
    type: KnowledgeItemType.GitHubRepo,
    title: "tanstack/query",
    description: "Powerful asynchronous state management for TS/JS, React, Solid, Vue and Svelte.",
    tags: ["react", "data-fetching"],
    createdAt: now - 45 * DAY_MS,
    updatedAt: now - 5 * DAY_MS,
  },
  {
    id: "5",
    type: KnowledgeItemType.Link,
    title: "Web Content Accessibility Guidelines",
    description: "The W3C's recommendations for making web content accessible to everyone.",
    tags: ["accessibility", "web", "standards"],
    createdAt: now - 60 * DAY_MS,
    updatedAt: now - 6 * DAY_MS,
  },
];

export const popularTags = [
  { name: "react", count: 12 },
  { name: "typescript", count: 10 },
  { name: "api", count: 8 },
  { name: "docker", count: 7 },
  { name: "database", count: 6 },
  { name: "testing", count: 5 },
  { name: "security", count: 4 },
  { name: "performance", count: 3 },
];

export const itemTypeCounts: { type: KnowledgeItemType; count: number }[] = [
  { type: KnowledgeItemType.CodeSnippet, count: 15 },
  { type: KnowledgeItemType.Documentation, count: 10 },
  { type: KnowledgeItemType.Note, count: 9 },
  { type: KnowledgeItemType.Link, count: 8 },
  { type: KnowledgeItemType.GitHubRepo, count: 6 },
  { type: KnowledgeItemType.Runbook, count: 4 },
  { type: KnowledgeItemType.Design, count: 4 },
  { type: KnowledgeItemType.OpenApi, count: 3 },
];
