import type { Extension } from "@codemirror/state";
import { css } from "@codemirror/lang-css";
import { html } from "@codemirror/lang-html";
import { javascript } from "@codemirror/lang-javascript";
import { json } from "@codemirror/lang-json";
import { xml } from "@codemirror/lang-xml";

// The small supports ship in the main script; the larger ones are separate files fetched the
// first time an editor shows their language. Languages without a support of their own edit
// with JavaScript highlighting.
const cpp = () => import("@codemirror/lang-cpp").then((module) => module.cpp());

const loaders: Record<string, () => Extension | Promise<Extension>> = {
  javascript: () => javascript(),
  jsx: () => javascript({ jsx: true }),
  typescript: () => javascript({ typescript: true }),
  tsx: () => javascript({ jsx: true, typescript: true }),
  html: () => html(),
  xml: () => xml(),
  css: () => css(),
  scss: () => css(),
  json: () => json(),
  markdown: () => import("@codemirror/lang-markdown").then((module) => module.markdown()),
  python: () => import("@codemirror/lang-python").then((module) => module.python()),
  java: () => import("@codemirror/lang-java").then((module) => module.java()),
  cpp,
  c: cpp,
  rust: () => import("@codemirror/lang-rust").then((module) => module.rust()),
  sql: () => import("@codemirror/lang-sql").then((module) => module.sql()),
  php: () => import("@codemirror/lang-php").then((module) => module.php()),
};

// One cache for the page's life, shared by every editor; only successful loads enter it.
const cache = new Map<string, Extension>();

const cacheKey = (language: string | undefined) =>
  language && Object.hasOwn(loaders, language) ? language : "javascript";

export function cachedLanguageSupport(language: string | undefined): Extension | undefined {
  return cache.get(cacheKey(language));
}

export async function loadLanguageSupport(language: string | undefined): Promise<Extension> {
  const key = cacheKey(language);
  const cached = cache.get(key);
  if (cached) return cached;
  const support = await loaders[key]();
  cache.set(key, support);
  return support;
}
