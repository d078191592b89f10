import { createTheme } from "@uiw/codemirror-themes";
import { tags as t } from "@lezer/highlight";

export const editorFontFamily =
  "'JetBrains Mono', 'Fira Code', 'SF Mono', Consolas, 'Liberation Mono', Menlo, monospace";

interface Palette {
  background: string;
  foreground: string;
  caret: string;
  selection: string;
  lineHighlight: string;
  gutterBackground: string;
  gutterForeground: string;
  fontSize: string;
  comment: string;
  variable: string;
  string: string;
  number: string;
  literal: string;
  keyword: string;
  operator: string;
  type: string;
  angleBracket: string;
  tag: string;
  attribute: string;
  function: string;
}

function themeFrom(mode: "dark" | "light", p: Palette) {
  return createTheme({
    theme: mode,
    settings: {
      background: p.background,
      foreground: p.foreground,
      caret: p.caret,
      selection: p.selection,
      selectionMatch: p.selection,
      lineHighlight: p.lineHighlight,
      gutterBackground: p.gutterBackground,
      gutterForeground: p.gutterForeground,
      gutterBorder: "transparent",
      fontFamily: editorFontFamily,
      fontSize: p.fontSize,
    },
    styles: [
      { tag: t.comment, color: p.comment },
      { tag: t.variableName, color: p.variable },
      { tag: [t.string, t.special(t.brace)], color: p.string },
      { tag: t.number, color: p.number },
      { tag: [t.bool, t.null], color: p.literal },
      { tag: t.keyword, color: p.keyword },
      { tag: t.operator, color: p.operator },
      { tag: [t.className, t.typeName, t.definition(t.typeName)], color: p.type },
      { tag: t.angleBracket, color: p.angleBracket },
      { tag: t.tagName, color: p.tag },
      { tag: [t.attributeName, t.propertyName], color: p.attribute },
      { tag: t.function(t.variableName), color: p.function },
    ],
  });
}

export const darkEditorTheme = themeFrom("dark", {
  background: "transparent",
  foreground: "#e2e8f0",
  caret: "#ffffff",
  selection: "rgba(82, 139, 255, 0.15)",
  lineHighlight: "rgba(255, 255, 255, 0.02)",
  gutterBackground: "transparent",
  gutterForeground: "#6b7280",
  fontSize: "14px",
  comment: "#6b7280",
  variable: "#e2e8f0",
  string: "#10b981",
  number: "#f59e0b",
  literal: "#8b5cf6",
  keyword: "#ec4899",
  operator: "#06b6d4",
  type: "#f59e0b",
  angleBracket: "#94a3b8",
  tag: "#ec4899",
  attribute: "#06b6d4",
  function: "#3b82f6",
});

export const lightEditorTheme = themeFrom("light", {
  background: "#ffffff",
  foreground: "#1e293b",
  caret: "#2563eb",
  selection: "rgba(37, 99, 235, 0.15)",
  lineHighlight: "rgba(59, 130, 246, 0.05)",
  gutterBackground: "#f8fafc",
  gutterForeground: "#64748b",
  fontSize: "12px",
  comment: "#64748b",
  variable: "#1e293b",
  string: "#059669",
  number: "#d97706",
  literal: "#7c3aed",
  keyword: "#dc2626",
  operator: "#0891b2",
  type: "#d97706",
  angleBracket: "#64748b",
  tag: "#dc2626",
  attribute: "#0891b2",
  function: "#2563eb",
});
