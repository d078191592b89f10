import { z } from "zod";
import { KnowledgeItemType } from "./knowledge-item-type";
import { languageValues } from "./language";

// The form schemas of every kind. The edit pages fill their forms from the back end's
// replies, which hold null for absent members, so optional members also take null.

const optionalText = z.string().nullish();

const url = (message = "Must be a valid URL") => z.url({ error: message });
const optionalUrl = url().or(z.literal("")).nullish();

// 8-4-4-4-12 hexadecimal digits, version 1 to 8, variant 8, 9, a or b; or the nil UUID.
const uuidPattern = new RegExp(
  "^(?:[0-9a-f]{8}-[0-9a-f]{4}-[1-8][0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}" +
    "|00000000-0000-0000-0000-000000000000)$",
  "i",
);

export const ItemBaseSchema = z.object({
  title: z
    .string({ error: "Title is required" })
    .min(1, "Title is required")
    .max(200, "Title must be less than 200 characters"),
  description: optionalText,
  tags: z.array(z.string()).default([]),
  projectId: optionalText,
});

const requiredContent = (message: string) => z.string({ error: message }).min(1, message);

export const CodeSnippetSchema = ItemBaseSchema.extend({
  content: requiredContent("Code content is required"),
  language: z.enum(languageValues, { error: "Please select a programming language." }),
});

export const DocumentationSchema = ItemBaseSchema.extend({
  content: requiredContent("Documentation content is required"),
  format: optionalText,
  sourceUrl: optionalUrl,
  version: optionalText,
});

export const LinkSchema = ItemBaseSchema.extend({
  url: url(),
  favicon: optionalText,
  thumbnail: optionalText,
});

export const DesignSchema = ItemBaseSchema.extend({
  fileId: z.string({ error: "Must be a valid file" }).regex(uuidPattern, "Must be a valid file"),
  sourceUrl: optionalUrl,
});

export const OpenApiSchema = ItemBaseSchema.extend({
  content: requiredContent("OpenAPI specification is required"),
  format: optionalText,
  version: optionalText,
  sourceUrl: optionalUrl,
});

export const NoteSchema = ItemBaseSchema.extend({
  content: requiredContent("Note content is required"),
  format: optionalText,
});

export const RunbookStepSchema = z.object({
  id: z.string(),
  title: z.string({ error: "Step title is required" }).min(1, "Step title is required"),
  content: z.string({ error: "Step content is required" }).min(1, "Step content is required"),
  order: z.number().int().min(0),
  estimatedDuration: optionalText,
  isOptional: z.boolean().default(false),
  dependencies: z.array(z.string()).default([]),
});

export const RunbookVariableSchema = z.object({
  name: z.string({ error: "Variable name is required" }).min(1, "Variable name is required"),
  description: optionalText,
  defaultValue: optionalText,
  required: z.boolean().default(false),
});

export const RunbookSchema = ItemBaseSchema.extend({
  content: requiredContent("Runbook content is required"),
  steps: z
    .array(RunbookStepSchema, { error: "At least one step is required" })
    .min(1, "At least one step is required"),
  prerequisites: z.array(z.string()).default([]),
  variables: z.array(RunbookVariableSchema).default([]),
  estimatedDuration: optionalText,
  difficulty: z.enum(["beginner", "intermediate", "advanced"]).nullish(),
  category: optionalText,
});

/** The kinds that have a form; the GitHub-repository kind has none. */
export const itemSchemas = {
  [KnowledgeItemType.CodeSnippet]: CodeSnippetSchema,
  [KnowledgeItemType.Documentation]: DocumentationSchema,
  [KnowledgeItemType.Link]: LinkSchema,
  [KnowledgeItemType.Design]: DesignSchema,
  [KnowledgeItemType.OpenApi]: OpenApiSchema,
  [KnowledgeItemType.Note]: NoteSchema,
  [KnowledgeItemType.Runbook]: RunbookSchema,
} as const;

export type SchemaKind = keyof typeof itemSchemas;

export type ItemBaseFormData = z.input<typeof ItemBaseSchema>;
export type CodeSnippetFormData = z.input<typeof CodeSnippetSchema>;
export type DocumentationFormData = z.input<typeof DocumentationSchema>;
export type LinkFormData = z.input<typeof LinkSchema>;
export type DesignFormData = z.input<typeof DesignSchema>;
export type OpenApiFormData = z.input<typeof OpenApiSchema>;
export type NoteFormData = z.input<typeof NoteSchema>;
export type RunbookFormData = z.input<typeof RunbookSchema>;
export type RunbookStep = z.input<typeof RunbookStepSchema>;
export type RunbookVariable = z.input<typeof RunbookVariableSchema>;

/** Any kind's form values, as the pages hand them over. */
export type ItemFormData = Record<string, unknown>;

/** The project dialogs' values; the project record itself belongs to the project collection. */
export const ProjectFormSchema = z.object({
  name: z
    .string({ error: "Project name is required" })
    .min(1, "Project name is required")
    .max(100, "Project name must be less than 100 characters"),
  description: optionalText,
  tags: z.array(z.string()),
});

export type ProjectFormData = z.input<typeof ProjectFormSchema>;

function hasSchema(kind: string): kind is SchemaKind {
  return Object.hasOwn(itemSchemas, kind);
}

/** Checks form data against its kind's schema without throwing. */
export function validateItemData(kind: string, data: unknown) {
  if (!hasSchema(kind)) throw new Error(`Unknown content type: ${kind}`);
  return (itemSchemas[kind] as z.ZodType).safeParse(data);
}

export interface CreateKnowledgeItemRequest extends ItemFormData {
  userId: string;
  knowledgeItemType: string;
}

/**
 * The create request: the form data as given (defaults not filled in), once it validates.
 * The signed-in user and the kind go last so form data cannot replace them.
 */
export function buildCreateRequest(
  userId: string,
  kind: string,
  formData: ItemFormData,
): CreateKnowledgeItemRequest {
  const result = validateItemData(kind, formData);
  if (!result.success) throw new Error(`Invalid form data: ${result.error.message}`);
  return { ...formData, userId, knowledgeItemType: kind };
}

export interface UpdateKnowledgeItemRequest extends ItemFormData {
  userId: string;
  id: string;
}

/** The update request; the edit pages have validated the data with their forms. */
export function buildUpdateRequest(
  userId: string,
  id: string,
  formData: ItemFormData,
): UpdateKnowledgeItemRequest {
  return { ...formData, userId, id };
}
