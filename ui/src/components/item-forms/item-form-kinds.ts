import type { ComponentType } from "react";
import type { DefaultValues, FieldValues } from "react-hook-form";
import type { z } from "zod";
import {
  CodeSnippetSchema,
  DocumentationSchema,
  LinkSchema,
  NoteSchema,
  OpenApiSchema,
} from "@/models/item-schemas";
import type { KnowledgeItem } from "@/models/knowledge-item";
import { KnowledgeItemType } from "@/models/knowledge-item-type";
import { CodeSnippetFields } from "./code-snippet-fields";
import { DocumentationFields } from "./documentation-fields";
import { LinkFields } from "./link-fields";
import { NoteFields } from "./note-fields";
import { OpenApiFields } from "./openapi-fields";

/** What the create and edit pages of one kind share: schema, fields, values and words. */
export interface ItemFormKind<S extends z.ZodType<FieldValues, FieldValues>> {
  type: KnowledgeItemType;
  schema: S;
  Fields: ComponentType;
  /** The kind in the pages' messages ("Failed to create code snippet"). */
  noun: string;
  /** The kind on the submit buttons ("Save Snippet", "Update Snippet"). */
  buttonNoun: string;
  /** Whether the pending submit button also reads "Saving...". */
  savingText: boolean;
  /** Whether a successful create is told in a toast. */
  createdToast: boolean;
  /**
   * Whether the edit form follows the loaded item: reset to its values whenever it changes or
   * another project becomes active (discarding edits), instead of keeping what it started with.
   */
  followsItem: boolean;
  /** The values of a new item, without `projectId`. */
  emptyValues: DefaultValues<z.input<S>>;
  /** The form's values for a stored item, without `projectId`. */
  itemValues: (item: KnowledgeItem) => DefaultValues<z.input<S>>;
}

const baseValues = (item: KnowledgeItem) => ({
  title: item.title,
  description: item.description ?? "",
  tags: item.tags ?? [],
});

export const codeSnippetForm: ItemFormKind<typeof CodeSnippetSchema> = {
  type: KnowledgeItemType.CodeSnippet,
  schema: CodeSnippetSchema,
  Fields: CodeSnippetFields,
  noun: "code snippet",
  buttonNoun: "Snippet",
  savingText: false,
  createdToast: false,
  followsItem: false,
  emptyValues: { title: "", language: "javascript", content: "", description: "", tags: [] },
  itemValues: (item) => ({
    ...baseValues(item),
    language: (item.language ?? "javascript") as z.input<typeof CodeSnippetSchema>["language"],
    content: item.content ?? "",
  }),
};

export const documentationForm: ItemFormKind<typeof DocumentationSchema> = {
  type: KnowledgeItemType.Documentation,
  schema: DocumentationSchema,
  Fields: DocumentationFields,
  noun: "documentation",
  buttonNoun: "Documentation",
  savingText: true,
  createdToast: true,
  followsItem: true,
  emptyValues: {
    title: "",
    format: "markdown",
    content: "",
    description: "",
    sourceUrl: "",
    tags: [],
  },
  itemValues: (item) => ({
    ...baseValues(item),
    format: item.format ?? "markdown",
    content: item.content ?? "",
    sourceUrl: item.sourceUrl ?? "",
  }),
};

export const linkForm: ItemFormKind<typeof LinkSchema> = {
  type: KnowledgeItemType.Link,
  schema: LinkSchema,
  Fields: LinkFields,
  noun: "link",
  buttonNoun: "Link",
  savingText: false,
  createdToast: true,
  followsItem: true,
  emptyValues: { title: "", url: "", description: "", tags: [] },
  itemValues: (item) => ({ ...baseValues(item), url: item.url ?? "" }),
};

export const noteForm: ItemFormKind<typeof NoteSchema> = {
  type: KnowledgeItemType.Note,
  schema: NoteSchema,
  Fields: NoteFields,
  noun: "note",
  buttonNoun: "Note",
  savingText: false,
  createdToast: true,
  followsItem: true,
  emptyValues: { title: "", content: "", description: "", tags: [] },
  itemValues: (item) => ({ ...baseValues(item), content: item.content ?? "" }),
};

export const openApiForm: ItemFormKind<typeof OpenApiSchema> = {
  type: KnowledgeItemType.OpenApi,
  schema: OpenApiSchema,
  Fields: OpenApiFields,
  noun: "OpenAPI specification",
  buttonNoun: "OpenAPI Specification",
  savingText: true,
  createdToast: true,
  followsItem: false,
  emptyValues: {
    title: "",
    version: "3.0.3",
    format: "yaml",
    content: "",
    description: "",
    sourceUrl: "",
    tags: [],
  },
  itemValues: (item) => ({
    ...baseValues(item),
    version: item.version ?? "3.0.3",
    format: item.format ?? "yaml",
    content: item.content ?? "",
    sourceUrl: item.sourceUrl ?? "",
  }),
};

/** The form kinds by item type: the five kinds whose create and edit pages are forms. */
export const itemFormKinds = {
  [KnowledgeItemType.CodeSnippet]: codeSnippetForm,
  [KnowledgeItemType.Documentation]: documentationForm,
  [KnowledgeItemType.Link]: linkForm,
  [KnowledgeItemType.Note]: noteForm,
  [KnowledgeItemType.OpenApi]: openApiForm,
} as const;

export type FormKindType = keyof typeof itemFormKinds;

/** Any of the five, as the pages take them. */
export type AnyItemFormKind = ItemFormKind<z.ZodType<FieldValues, FieldValues>>;

/** The form kind of an item type; nothing for the kinds whose pages are not forms. */
export function formKindOf(type: string | undefined): AnyItemFormKind | undefined {
  return type !== undefined && Object.hasOwn(itemFormKinds, type)
    ? (itemFormKinds[type as FormKindType] as unknown as AnyItemFormKind)
    : undefined;
}

const capitalised = (text: string) => text[0].toUpperCase() + text.slice(1);

/** The create or edit form of a kind. */
export type ItemFormOperation = "Create" | "Edit";

const operationWords = {
  Create: { button: "Save", verb: "create", doing: "creating", done: "created" },
  Edit: { button: "Update", verb: "update", doing: "updating", done: "updated" },
} as const;

/** The words of a kind's create or edit page; only the edit page has one to load. */
export function itemFormTexts(kind: AnyItemFormKind, operation: ItemFormOperation) {
  const words = operationWords[operation];
  const toldInToast = operation === "Edit" || kind.createdToast;
  return {
    submitLabel: `${words.button} ${kind.buttonNoun}`,
    pendingLabel: kind.savingText ? "Saving..." : undefined,
    successToast: toldInToast ? `${capitalised(kind.noun)} ${words.done} successfully!` : undefined,
    failureToast: `Failed to ${words.verb} ${kind.noun}`,
    consoleMessage: `Error ${words.doing} ${kind.noun}:`,
  };
}

/** The edit page's text when its item does not load. */
export const loadFailureText = (kind: AnyItemFormKind) => `Failed to load ${kind.noun}`;

/** `values` with `projectId` when there is one; without a project the key is left out. */
export function withProject<T extends object>(values: T, projectId: string | null | undefined) {
  return projectId ? { ...values, projectId } : values;
}
