import { render, screen, waitFor } from "@testing-library/react";
import { describe, expect, it, vi } from "vitest";
import { CodeBlock } from "./code-block";
import { chooseLanguage, grammarImports, loadLanguage, loadedLanguages } from "./languages";
import { Prism } from "./prism-global";

const lines = () => screen.getByTestId("code-block").querySelectorAll(":scope > div.flex");

describe("language choice", () => {
  it.each([
    [undefined, "plain"],
    ["TEXT", "plain"],
    ["plaintext", "plain"],
    ["JS", "builtIn"],
    ["html", "builtIn"],
    ["Bash", "load"],
    ["c#", "load"],
    ["cobol", "unsupported"],
  ])("%s is %s", (language, kind) => {
    expect(chooseLanguage(language).kind).toBe(kind);
  });

  it("the global Prism is the highlighter's own instance", () => {
    expect((globalThis as { Prism?: unknown }).Prism).toBe(Prism);
  });

  it("loads a grammar after the grammars it extends, and each file once", async () => {
    const order: string[] = [];
    for (const name of ["css", "scss", "markup-templating", "php"]) {
      const real = grammarImports[name];
      vi.spyOn(grammarImports, name).mockImplementation(() => {
        order.push(name);
        return real();
      });
    }
    await loadLanguage("SCSS");
    await loadLanguage("php");
    await loadLanguage("scss");
    expect(order).toEqual(["css", "scss", "markup-templating", "php"]);
    expect(Prism.languages.scss).toBeDefined();
    expect(Prism.languages.php).toBeDefined();
    expect(loadedLanguages.has("scss")).toBe(true);
  });
});

describe("CodeBlock", () => {
  it("highlights a built-in language at once", () => {
    render(<CodeBlock codeBlock={"const a = 1;\n"} language="js" />);
    expect(screen.getByText("const")).toHaveClass("token", "keyword");
  });

  it("a Bash fence loads the bash grammar once and highlights with it", async () => {
    const load = vi.spyOn(grammarImports, "shell");
    const { unmount } = render(<CodeBlock codeBlock="echo $HOME" language="Bash" />);
    await waitFor(() => expect(screen.getByText("echo")).toHaveClass("token", "builtin"));
    unmount();
    render(<CodeBlock codeBlock="echo again" language="sh" />);
    expect(screen.getByText("echo")).toHaveClass("token");
    expect(load).toHaveBeenCalledTimes(1);
  });

  it("an unsupported language shows the alert and the raw code", () => {
    render(<CodeBlock codeBlock="IDENTIFICATION DIVISION." language="COBOL" />);
    expect(screen.getByText("Syntax Highlighting Unavailable")).toBeInTheDocument();
    expect(
      screen.getByText("Language 'cobol' is not supported. Displaying as plain text."),
    ).toBeInTheDocument();
    expect(screen.getByText("IDENTIFICATION DIVISION.")).toBeInTheDocument();
  });

  it("a grammar that fails to load falls back to plain text with the reason", async () => {
    const warn = vi.spyOn(console, "warn").mockImplementation(() => {});
    vi.spyOn(grammarImports, "powershell").mockRejectedValue(new Error("chunk missing"));
    render(<CodeBlock codeBlock="Get-Item ." language="PowerShell" />);
    expect(screen.getByTestId("code-block-loading")).toBeInTheDocument();
    expect(
      await screen.findByText(
        "Failed to load syntax highlighting for 'powershell'. Displaying as plain text.",
      ),
    ).toBeInTheDocument();
    expect(warn).toHaveBeenCalledWith(expect.stringContaining("powershell"), expect.any(Error));
  });

  it("maxLines shows that many lines and counts the rest", () => {
    const code = Array.from({ length: 8 }, (_, i) => `line ${i + 1}`).join("\n");
    render(<CodeBlock codeBlock={code} language="text" maxLines={5} displayLineNumbers />);
    expect(lines()).toHaveLength(5);
    expect(lines()[4]).toHaveTextContent("5line 5");
    expect(screen.getByText("... 3 more lines")).toBeInTheDocument();
  });

  it("trims surrounding white space and numbers lines only when asked", () => {
    render(<CodeBlock codeBlock={"\n\n  a\nb\n\n"} language="text" />);
    expect(lines()).toHaveLength(2);
    expect(lines()[0]).toHaveTextContent(/^a$/);
  });
});
