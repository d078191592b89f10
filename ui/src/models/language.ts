/** The languages a code snippet can be written in, in the order the pickers list them. */
export const Language = {
  Javascript: "javascript",
  Jsx: "jsx",
  Typescript: "typescript",
  Tsx: "tsx",
  Python: "python",
  Ruby: "ruby",
  Go: "go",
  Rust: "rust",
  Java: "java",
  CSharp: "csharp",
  Cpp: "cpp",
  C: "c",
  Php: "php",
  Swift: "swift",
  Kotlin: "kotlin",
  Html: "html",
  Xml: "xml",
  Css: "css",
  Scss: "scss",
  Sql: "sql",
  Shell: "shell",
  Powershell: "powershell",
  Json: "json",
  Yaml: "yaml",
  Markdown: "markdown",
} as const;

export type Language = (typeof Language)[keyof typeof Language];

export const languageValues = Object.values(Language) as [Language, ...Language[]];
