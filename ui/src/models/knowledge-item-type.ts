export const KnowledgeItemType = {
  CodeSnippet: "codeSnippet",
  GitHubRepo: "githubRepo",
  Documentation: "documentation",
  Runbook: "runbook",
  Link: "link",
  Design: "design",
  OpenApi: "openapi",
  Note: "note",
} as const;

export type KnowledgeItemType = (typeof KnowledgeItemType)[keyof typeof KnowledgeItemType];

const kinds: Record<KnowledgeItemType, { slug: string; label: string }> = {
  codeSnippet: { slug: "code-snippet", label: "Code Snippet" },
  githubRepo: { slug: "github-repo", label: "GitHub Repository" },
  documentation: { slug: "documentation", label: "Documentation" },
  runbook: { slug: "runbook", label: "Runbook" },
  link: { slug: "link", label: "Link" },
  design: { slug: "design", label: "System Design" },
  openapi: { slug: "openapi", label: "OpenAPI Specification" },
  note: { slug: "note", label: "Note" },
};

export function isKnowledgeItemType(value: unknown): value is KnowledgeItemType {
  return typeof value === "string" && Object.hasOwn(kinds, value);
}

export function typeToSlug(type: string | null | undefined): string | undefined {
  return isKnowledgeItemType(type) ? kinds[type].slug : undefined;
}

export function slugToType(slug: string | null | undefined): KnowledgeItemType | undefined {
  return (Object.keys(kinds) as KnowledgeItemType[]).find((type) => kinds[type].slug === slug);
}

export function typeLabel(type: string): string {
  if (!isKnowledgeItemType(type)) throw new Error(`Unknown knowledge item type: ${type}`);
  return kinds[type].label;
}
