import { describe, expect, it } from "vitest";
import { buildCreateRequest, buildUpdateRequest, ProjectFormSchema, validateItemData } from "./item-schemas";
import { Language } from "./language";

const base = { title: "T", tags: [] };
const step = { id: "s1", title: "Step", content: "Do it", order: 0 };
const validData = {
  codeSnippet: { ...base, content: "x", language: "python" },
  documentation: { ...base, content: "Docs" },
  link: { ...base, url: "https://example.com" },
  design: { ...base, fileId: "0190a8e2-7b3c-7def-8a12-3456789abcde" },
  openapi: { ...base, content: "openapi: 3.0.0" },
  note: { ...base, content: "Hello" },
  runbook: { ...base, content: "Runbook", steps: [step] },
} as const;

const messagesOf = (kind: string, data: unknown) => {
  const result = validateItemData(kind, data);
  return result.success ? [] : result.error.issues.map((issue) => issue.message);
};

describe("item schemas", () => {
  it.each(Object.entries(validData))("accept a complete %s", (kind, data) => {
    expect(messagesOf(kind, data)).toEqual([]);
  });

  it.each([
    ["note", { ...validData.note, title: "" }, "Title is required"],
    ["note", { ...validData.note, title: undefined }, "Title is required"],
    ["note", { ...validData.note, title: "x".repeat(201) }, "Title must be less than 200 characters"],
    ["codeSnippet", { ...validData.codeSnippet, content: "" }, "Code content is required"],
    ["codeSnippet", { ...validData.codeSnippet, language: "cobol" }, "Please select a programming language."],
    [
      "codeSnippet",
      { ...validData.codeSnippet, language: undefined },
      "Please select a programming language.",
    ],
    ["documentation", { ...validData.documentation, content: "" }, "Documentation content is required"],
    ["documentation", { ...validData.documentation, sourceUrl: "not a url" }, "Must be a valid URL"],
    ["link", { ...validData.link, url: "example dot com" }, "Must be a valid URL"],
    ["link", { ...validData.link, url: undefined }, "Must be a valid URL"],
    ["design", { ...validData.design, fileId: undefined }, "Must be a valid file"],
    ["design", { ...validData.design, fileId: "file-1" }, "Must be a valid file"],
    // Version digit 0 and variant digit c are outside the accepted ranges.
    [
      "design",
      { ...validData.design, fileId: "0190a8e2-7b3c-0def-8a12-3456789abcde" },
      "Must be a valid file",
    ],
    [
      "design",
      { ...validData.design, fileId: "0190a8e2-7b3c-7def-ca12-3456789abcde" },
      "Must be a valid file",
    ],
    ["design", { ...validData.design, sourceUrl: "nope" }, "Must be a valid URL"],
    ["openapi", { ...validData.openapi, content: "" }, "OpenAPI specification is required"],
    ["openapi", { ...validData.openapi, sourceUrl: "nope" }, "Must be a valid URL"],
    ["note", { ...validData.note, content: "" }, "Note content is required"],
    ["runbook", { ...validData.runbook, content: "" }, "Runbook content is required"],
    ["runbook", { ...validData.runbook, steps: [] }, "At least one step is required"],
    ["runbook", { ...validData.runbook, steps: [{ ...step, title: "" }] }, "Step title is required"],
    ["runbook", { ...validData.runbook, steps: [{ ...step, content: "" }] }, "Step content is required"],
    ["runbook", { ...validData.runbook, variables: [{ name: "" }] }, "Variable name is required"],
  ])("%s: %j fails with its message", (kind, data, message) => {
    expect(messagesOf(kind, data)).toEqual([message]);
  });

  it.each([
    ["documentation", { ...validData.documentation, sourceUrl: "" }],
    ["design", { ...validData.design, sourceUrl: "" }],
    ["openapi", { ...validData.openapi, sourceUrl: "" }],
    ["link", { ...validData.link, url: "mailto:ada@example.com" }],
    ["design", { ...validData.design, fileId: "00000000-0000-0000-0000-000000000000" }],
    ["design", { ...validData.design, fileId: "0190A8E2-7B3C-7DEF-BA12-3456789ABCDE" }],
    ["note", { ...validData.note, title: "x".repeat(200) }],
    // An edit form starts from a reply, which holds null for absent members.
    [
      "documentation",
      {
        ...validData.documentation,
        description: null,
        projectId: null,
        format: null,
        sourceUrl: null,
        version: null,
      },
    ],
    ["link", { ...validData.link, favicon: null, thumbnail: null }],
  ])("%s accepts %j", (kind, data) => {
    expect(messagesOf(kind, data)).toEqual([]);
  });

  it("accept every language of the enumeration and fill in the defaults", () => {
    expect(Object.values(Language)).toHaveLength(25);
    for (const language of Object.values(Language)) {
      expect(messagesOf("codeSnippet", { ...validData.codeSnippet, language })).toEqual([]);
    }
    const parsed = validateItemData("runbook", { title: "R", content: "c", steps: [step] });
    expect(parsed.data).toEqual({
      title: "R",
      content: "c",
      tags: [],
      prerequisites: [],
      variables: [],
      steps: [{ ...step, isOptional: false, dependencies: [] }],
    });
  });

  it("refuses a kind without a schema", () => {
    expect(() => validateItemData("githubRepo", {})).toThrow("Unknown content type: githubRepo");
  });

  it.each([
    [{ name: "", tags: [] }, ["Project name is required"]],
    [{ name: "p".repeat(101), tags: [] }, ["Project name must be less than 100 characters"]],
    [{ name: "p".repeat(100), tags: [] }, []],
  ])("the project form %#", (data, messages) => {
    const result = ProjectFormSchema.safeParse(data);
    expect(result.success ? [] : result.error.issues.map((issue) => issue.message)).toEqual(messages);
  });
});

describe("requests", () => {
  it("a create request carries the form data unchanged, without the schema's defaults", () => {
    const formData = { title: "N", content: "c", extra: 1 };
    expect(buildCreateRequest("u1", "note", formData)).toEqual({
      userId: "u1",
      knowledgeItemType: "note",
      title: "N",
      content: "c",
      extra: 1,
    });
  });

  it("a create request keeps the signed-in user and the kind over the form's members", () => {
    const request = buildCreateRequest("u1", "note", {
      ...validData.note,
      userId: "someone-else",
      knowledgeItemType: "link",
    });
    expect(request).toMatchObject({ userId: "u1", knowledgeItemType: "note" });
  });

  it.each([
    ["note", { ...validData.note, title: "" }, /^Invalid form data: .*Title is required/s],
    ["githubRepo", { title: "R" }, /^Unknown content type: githubRepo$/],
  ])("a create of %s with %j throws", (kind, data, message) => {
    expect(() => buildCreateRequest("u1", kind, data)).toThrow(message);
  });

  it("an update request is not validated", () => {
    expect(buildUpdateRequest("u1", "i1", { title: "" })).toEqual({ userId: "u1", id: "i1", title: "" });
  });
});
