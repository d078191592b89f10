import { useParams } from "react-router";
import { slugToType, typeLabel } from "@/models/knowledge-item-type";
import { NotBuiltPage } from "./not-built-page";

export { ViewKnowledgeItemPage } from "./view-knowledge-item-page";

// Each of these is replaced by its real page when that screen is built.

export function DashboardPage() {
  const type = slugToType(useParams()["item-type"]);
  return <NotBuiltPage title={type ? typeLabel(type) : "Knowledge Hub"} />;
}

export const CreateKnowledgeItemPage = () => <NotBuiltPage title="Create" />;
export const EditKnowledgeItemPage = () => <NotBuiltPage title="Edit" />;

export { AccountPage } from "./account-page";
export { SettingsPage } from "./settings-page";
