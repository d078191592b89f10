import { Prism } from "./prism-global";

// Grammars that come with the highlighter itself.
const builtInLanguages = new Set([
  "javascript",
  "jsx",
  "tsx",
  "swift",
  "kotlin",
  "rust",
  "go",
  "cpp",
  "python",
  "json",
  "yaml",
  "markdown",
  "html",
  "xml",
  "markup",
]);

const aliases: Record<string, string> = {
  js: "javascript",
  ts: "typescript",
  bash: "shell",
  sh: "shell",
  html: "markup",
  xml: "markup",
  py: "python",
  rb: "ruby",
  cs: "csharp",
  "c#": "csharp",
  md: "markdown",
};

// Each grammar file, in the order it must run: a grammar that extends another needs that one
// registered first (scss extends css, php needs markup-templating; the rest extend built-ins).
export const grammarImports: Record<string, () => Promise<unknown>> = {
  css: () => import("prismjs/components/prism-css.js"),
  "markup-templating": () => import("prismjs/components/prism-markup-templating.js"),
  typescript: () => import("prismjs/components/prism-typescript.js"),
  php: () => import("prismjs/components/prism-php.js"),
  shell: () => import("prismjs/components/prism-bash.js"),
  scss: () => import("prismjs/components/prism-scss.js"),
  sql: () => import("prismjs/components/prism-sql.js"),
  java: () => import("prismjs/components/prism-java.js"),
  csharp: () => import("prismjs/components/prism-csharp.js"),
  ruby: () => import("prismjs/components/prism-ruby.js"),
  c: () => import("prismjs/components/prism-c.js"),
  powershell: () => import("prismjs/components/prism-powershell.js"),
};

// The grammar files a language needs, dependencies first.
const grammarChain: Record<string, string[]> = {
  typescript: ["typescript"],
  php: ["markup-templating", "php"],
  shell: ["shell"],
  css: ["css"],
  scss: ["css", "scss"],
  sql: ["sql"],
  java: ["java"],
  csharp: ["csharp"],
  ruby: ["ruby"],
  c: ["c"],
  powershell: ["powershell"],
};

/** Every language whose grammar has been loaded in this run; each loads at most once. */
export const loadedLanguages = new Set<string>(["text", "plain"]);

// Grammar files already evaluated (or being evaluated), shared by every language needing them.
const grammarFiles = new Map<string, Promise<unknown>>();

const plainNames = new Set(["text", "plain", "plaintext"]);

export type LanguageChoice =
  | { kind: "plain" }
  | { kind: "builtIn"; language: string }
  | { kind: "load"; language: string }
  | { kind: "unsupported" };

/** What highlighting a requested language gets (case-insensitive, aliases applied). */
export function chooseLanguage(requested: string | null | undefined): LanguageChoice {
  const lower = (requested ?? "text").toLowerCase();
  if (plainNames.has(lower)) return { kind: "plain" };
  const language = aliases[lower] ?? lower;
  if (builtInLanguages.has(language)) return { kind: "builtIn", language };
  if (language in grammarChain) return { kind: "load", language };
  return { kind: "unsupported" };
}

function importGrammarFile(name: string): Promise<unknown> {
  let file = grammarFiles.get(name);
  if (!file) {
    file = grammarImports[name]();
    // A failed import may be retried on a later request.
    file.catch(() => grammarFiles.delete(name));
    grammarFiles.set(name, file);
  }
  return file;
}

/**
 * Loads the grammar of `requested` (a name or an alias) into the shared Prism instance.
 * Nothing happens for a built-in or already loaded language; a failed import is logged and
 * passed on.
 */
export async function loadLanguage(requested: string): Promise<void> {
  const lower = requested.toLowerCase();
  const language = aliases[lower] ?? lower;
  if (loadedLanguages.has(language) || builtInLanguages.has(language)) return;
  const chain = grammarChain[language];
  if (!chain) throw new Error(`Language '${lower}' is not supported`);
  try {
    for (const file of chain) await importGrammarFile(file);
  } catch (error) {
    console.warn(`Failed to load the ${language} grammar:`, error);
    throw error;
  }
  loadedLanguages.add(language);
  if (lower !== language) loadedLanguages.add(lower);
}

/** The Prism language name a loaded or built-in language highlights with. */
export function prismLanguageOf(language: string): string {
  return language in Prism.languages ? language : "plain";
}
