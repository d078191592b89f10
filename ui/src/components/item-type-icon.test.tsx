import { render, screen } from "@testing-library/react";
import { describe, expect, it, vi } from "vitest";
import { KnowledgeItemType, slugToType, typeLabel, typeToSlug } from "@/models/knowledge-item-type";
import { ItemTypeIcon, ItemTypeLabel } from "./item-type-icon";

describe("kind table", () => {
  it.each([
    ["codeSnippet", "code-snippet", "Code Snippet"],
    ["githubRepo", "github-repo", "GitHub Repository"],
    ["documentation", "documentation", "Documentation"],
    ["runbook", "runbook", "Runbook"],
    ["link", "link", "Link"],
    ["design", "design", "System Design"],
    ["openapi", "openapi", "OpenAPI Specification"],
    ["note", "note", "Note"],
  ])("%s has slug %s and label %s", (type, slug, label) => {
    expect(typeToSlug(type)).toBe(slug);
    expect(slugToType(slug)).toBe(type);
    expect(typeLabel(type)).toBe(label);
  });

  it("declares the members in order", () => {
    expect(Object.keys(KnowledgeItemType)).toEqual([
      "CodeSnippet",
      "GitHubRepo",
      "Documentation",
      "Runbook",
      "Link",
      "Design",
      "OpenApi",
      "Note",
    ]);
  });

  it.each(["gitHubRepo", "toString", "", undefined])("%j has no slug and no kind", (value) => {
    expect(typeToSlug(value)).toBeUndefined();
    expect(slugToType(value)).toBeUndefined();
  });

  it("typeLabel of anything else throws", () => {
    expect(() => typeLabel("gitHubRepo")).toThrow("Unknown knowledge item type: gitHubRepo");
  });
});

describe("ItemTypeIcon", () => {
  const box = () => screen.getByTestId("item-type-icon");
  const icon = () => box().querySelector("svg")!;

  it("design at 16 is a 16 px box, 4 px padding, a 9.6 px rose pen-tool, no background", () => {
    render(<ItemTypeIcon type="design" />);
    expect(box().style).toMatchObject({ width: "16px", height: "16px", padding: "4px" });
    expect(icon().style).toMatchObject({ width: "9.6px", height: "9.6px" });
    expect(icon().getAttribute("class")).toContain("lucide-pen-tool");
    expect(icon().getAttribute("class")).toContain("text-rose-500 dark:text-rose-400");
    expect(box().className).not.toContain("bg-rose");
    expect(box().className).not.toContain("border");
  });

  it.each([
    [{ isActive: true }, true, true],
    [{ showBackground: true }, true, false],
  ])("with %j: background %s, border %s", (props, background, border) => {
    render(<ItemTypeIcon type="design" {...props} />);
    expect(box().className.includes("bg-rose-500/10 dark:bg-rose-500/20")).toBe(background);
    expect(box().className.includes("border-rose-500/20 dark:border-rose-400/30")).toBe(border);
  });

  it("pads a large box by a quarter of its size", () => {
    render(<ItemTypeIcon type="note" size={48} />);
    expect(box().style.padding).toBe("12px");
  });

  it("githubRepo shows the github icon in grey", () => {
    render(<ItemTypeIcon type="githubRepo" />);
    expect(icon().getAttribute("class")).toContain("lucide-github");
    expect(icon().getAttribute("class")).toContain("text-gray-500");
  });

  it.each([
    [undefined, "Type is required"],
    ["gitHubRepo", "Unknown knowledge item type: gitHubRepo"],
  ])("type %j throws %j", (type, message) => {
    vi.spyOn(console, "error").mockImplementation(() => {});
    expect(() => render(<ItemTypeIcon type={type} />)).toThrow(message);
  });

  it("ItemTypeLabel keeps a 24 px icon with background beside a truncated label", () => {
    render(<ItemTypeLabel type="link" label={"A very long label ".repeat(10)} />);
    expect(box().style.width).toBe("24px");
    expect(box().className).toContain("shrink-0");
    expect(box().className).toContain("bg-sky-500/10");
    expect(screen.getByText(/A very long label/).className).toContain("truncate");
  });
});
