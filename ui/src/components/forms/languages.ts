import { Language, languageValues } from "@/models/language";

const displayNames: Record<Language, string> = {
  javascript: "JavaScript",
  jsx: "React JSX",
  typescript: "TypeScript",
  tsx: "React TSX",
  python: "Python",
  ruby: "Ruby",
  go: "Go",
  rust: "Rust",
  java: "Java",
  csharp: "C#",
  cpp: "C++",
  c: "c",
  php: "PHP",
  swift: "Swift",
  kotlin: "Kotlin",
  html: "HTML",
  xml: "Xml",
  css: "CSS",
  scss: "SCSS",
  sql: "SQL",
  shell: "Shell",
  powershell: "PowerShell",
  json: "JSON",
  yaml: "YAML",
  markdown: "Markdown",
};

/** The languages in the order the pickers list them. */
export function getLanguages(): readonly Language[] {
  return languageValues;
}

/** The display name of a language; nothing for a value outside the list. */
export function getLanguageDisplayName(value: string | null | undefined): string | undefined {
  return value && Object.hasOwn(displayNames, value) ? displayNames[value as Language] : undefined;
}

export { Language };
