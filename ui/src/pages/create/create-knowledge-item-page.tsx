import type { ComponentType } from "react";
import { useParams } from "react-router";
import { slugToType, type KnowledgeItemType } from "@/models/knowledge-item-type";
import { NotBuiltPage } from "../not-built-page";
import { CreateDesignPage } from "./create-design-page";
import { UnexpectedErrorCard } from "./unexpected-error-card";

// The create pages of the other kinds take these places when they are built.
const NotBuiltCreatePage = () => <NotBuiltPage title="Create" />;

const createPages: Partial<Record<KnowledgeItemType, ComponentType>> = {
  codeSnippet: NotBuiltCreatePage,
  link: NotBuiltCreatePage,
  documentation: NotBuiltCreatePage,
  design: CreateDesignPage,
  note: NotBuiltCreatePage,
  openapi: NotBuiltCreatePage,
};

/** The create route's page, picked by the kind's slug. */
export function CreateKnowledgeItemPage() {
  const type = slugToType(useParams()["item-type"]);
  const Page = type && createPages[type];
  return Page ? <Page /> : <UnexpectedErrorCard />;
}
