import type { KnowledgeItemWithFile } from "@/models/knowledge-item";

/** GitHub repositories have no view yet: neither header nor body. */
export function GitHubRepoView(_props: { item: KnowledgeItemWithFile }) {
  return null;
}
