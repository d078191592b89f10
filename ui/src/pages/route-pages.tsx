export { CreateKnowledgeItemPage } from "./create/create-knowledge-item-page";
export { ViewKnowledgeItemPage } from "./view-knowledge-item-page";
export { EditKnowledgeItemPage } from "./edit/edit-knowledge-item-page";
export { AccountPage } from "./account-page";
export { SettingsPage } from "./settings-page";
export { DashboardPage } from "./dashboard-page";
