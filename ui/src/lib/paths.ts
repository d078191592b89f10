import { generatePath } from "react-router";
import { typeToSlug, type KnowledgeItemType } from "@/models/knowledge-item-type";

const items = "/items";

// The route table is built from these patterns; `items` is the part the item pages share.
export const routePatterns = {
  home: "/",
  items,
  itemList: `${items}/:item-type?`,
  create: `${items}/:item-type/create`,
  view: `${items}/:item-type/:id`,
  edit: `${items}/:item-type/:id/edit`,
  account: "/account",
  settings: "/settings",
  login: "/login",
} as const;

export const homePath = () => generatePath(routePatterns.home);

export const itemsPath = (type?: KnowledgeItemType) =>
  generatePath(routePatterns.itemList, { "item-type": (type && typeToSlug(type)) || null });

export const createItemPath = (type: KnowledgeItemType) =>
  generatePath(routePatterns.create, { "item-type": typeToSlug(type) ?? "" });

export const viewItemPath = (type: KnowledgeItemType, id: string) =>
  generatePath(routePatterns.view, { "item-type": typeToSlug(type) ?? "", id });

export const editItemPath = (type: KnowledgeItemType, id: string) =>
  generatePath(routePatterns.edit, { "item-type": typeToSlug(type) ?? "", id });

export const accountPath = () => generatePath(routePatterns.account);

export const settingsPath = () => generatePath(routePatterns.settings);

export const loginPath = () => generatePath(routePatterns.login);
