import { render, screen, waitFor } from "@testing-library/react";
import { describe, expect, it, vi } from "vitest";
import { CodeEditor } from "./code-editor";
import { getLanguageDisplayName, getLanguages } from "./languages";

// Each separately fetched support counts how often it is built; the built-in ones are real.
const built = vi.hoisted(() => ({ python: 0, rust: 0, sql: 0 }));
vi.mock("@codemirror/lang-python", async (importOriginal) => {
  const real = await importOriginal<typeof import("@codemirror/lang-python")>();
  return { ...real, python: () => (built.python++, real.python()) };
});
vi.mock("@codemirror/lang-rust", async (importOriginal) => {
  const real = await importOriginal<typeof import("@codemirror/lang-rust")>();
  return { ...real, rust: () => (built.rust++, real.rust()) };
});
vi.mock("@codemirror/lang-sql", async (importOriginal) => {
  const real = await importOriginal<typeof import("@codemirror/lang-sql")>();
  return {
    ...real,
    sql: () => {
      built.sql++;
      if (built.sql === 1) throw new Error("chunk failed");
      return real.sql();
    },
  };
});

const editorShown = () => waitFor(() => expect(document.querySelector(".cm-editor")).not.toBeNull());
const loading = () => screen.queryByTestId("code-editor-loading");

describe("CodeEditor", () => {
  it("loads a language's support once across switches and editors", async () => {
    const { rerender, unmount } = render(<CodeEditor value="x = 1" language="python" />);
    expect(loading()).not.toBeNull();
    await editorShown();
    rerender(<CodeEditor value="x = 1" language="rust" />);
    await editorShown();
    rerender(<CodeEditor value="x = 1" language="python" />);
    // Cached: no loading step at all.
    expect(loading()).toBeNull();
    unmount();
    render(<CodeEditor value="y = 2" language="python" readOnly />);
    expect(loading()).toBeNull();
    expect(built).toMatchObject({ python: 1, rust: 1 });
  });

  it("shows the editor without support after a failed load, and tries again next time", async () => {
    const log = vi.spyOn(console, "error").mockImplementation(() => {});
    const first = render(<CodeEditor value="select 1" language="sql" />);
    await editorShown();
    expect(log).toHaveBeenCalledWith("Failed to load language extension for sql:", expect.any(Error));
    first.unmount();
    render(<CodeEditor value="select 1" language="sql" />);
    await editorShown();
    expect(built.sql).toBe(2);
  });

  it("edits only while editable, and highlights the active line only then", async () => {
    const onChange = vi.fn();
    const { rerender } = render(<CodeEditor value="a" language="json" onChange={onChange} />);
    await editorShown();
    expect(document.querySelector(".cm-activeLine")).not.toBeNull();
    expect(document.querySelector(".cm-content")).toHaveAttribute("contenteditable", "true");
    rerender(<CodeEditor value="a" language="json" onChange={onChange} readOnly />);
    expect(document.querySelector(".cm-activeLine")).toBeNull();
    expect(document.querySelector(".cm-content")).toHaveAttribute("contenteditable", "false");
  });

  it("sets the container's font size and hides the gutter on request", async () => {
    render(<CodeEditor value="a" language="ruby" fontSize={12} lineNumbers={false} />);
    await editorShown();
    expect(document.querySelector<HTMLElement>(".cm-theme")?.style.fontSize).toBe("12px");
    expect(document.querySelector(".cm-lineNumbers")).toBeNull();
    // A language without a support of its own edits with JavaScript highlighting.
    expect(document.querySelector(".cm-content")).toHaveAttribute("data-language", "javascript");
  });
});

describe("languages", () => {
  it("lists the 25 values in order with their display names", () => {
    expect(getLanguages()).toHaveLength(25);
    expect(getLanguages().slice(0, 4)).toEqual(["javascript", "jsx", "typescript", "tsx"]);
    expect(getLanguages().map(getLanguageDisplayName)).not.toContain(undefined);
    expect(getLanguageDisplayName("c")).toBe("c");
    expect(getLanguageDisplayName("csharp")).toBe("C#");
    expect(getLanguageDisplayName("cobol")).toBeUndefined();
  });
});
