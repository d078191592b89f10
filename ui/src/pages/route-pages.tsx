import { NotBuiltPage } from "./not-built-page";

export { CreateKnowledgeItemPage } from "./create/create-knowledge-item-page";
export { ViewKnowledgeItemPage } from "./view-knowledge-item-page";

// Each of these is replaced by its real page when that screen is built.

export const EditKnowledgeItemPage = () => <NotBuiltPage title="Edit" />;

export { AccountPage } from "./account-page";
export { SettingsPage } from "./settings-page";
export { DashboardPage } from "./dashboard-page";
