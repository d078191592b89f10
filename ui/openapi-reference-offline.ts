import path from "node:path";
import type { Plugin } from "vite";

// Three defaults of the OpenAPI reference that the configuration cannot turn off:
//
// - It resolves every `$ref` (and an example's `externalValue`) that names an address by
//   fetching it with the page's own fetch, whatever fetch the configuration gives: a
//   specification someone pasted or received would make the program send requests. Its URL
//   loaders (one for the browser, one for its other builds) are replaced by one that takes
//   no address; the reference then resolves only the references inside the document and
//   shows any other as it stands.
// - It puts the page's origin (app://localhost) in front of a relative server such as
//   "/api/v3", in the server it shows and in the addresses of its request examples. Both
//   show the server as written instead.
// - Its search button shows Ctrl+K as its key, but on this page the key opens the command
//   palette. The button keeps its search and loses the hint.
//
// Each patch checks that the code it changes is there, so a new release that moved it fails
// the build instead of quietly undoing the patch.

const scalarDir = path.resolve(import.meta.dirname, "node_modules/@scalar");
const fetchUrlsDir = path.join(scalarDir, "json-magic/dist/bundle/plugins/fetch-urls");
const browserLoader = path.join(fetchUrlsDir, "browser.js");
const otherLoader = path.join(fetchUrlsDir, "index.js");
const serverList = path.join(scalarDir, "workspace-store/dist/request-example/context/servers.js");
const urlMerger = path.join(scalarDir, "helpers/dist/url/merge-urls.js");
const searchButton = path.join(
  scalarDir,
  "api-reference/dist/features/Search/components/SearchButton.vue_vue_type_script_setup_true_lang.js",
);

const refusingLoader = `
const refused = async () => ({ ok: false });
export const fetchUrl = refused;
export function fetchUrls() {
  return { type: "loader", validate: () => false, exec: refused };
}
`;

type Patch = { pattern: RegExp; replacement: string; what: string };

const patches = new Map<string, Patch>([
  [
    serverList,
    {
      // The last resort for a relative server: the page's origin.
      pattern: /function getFallbackUrl\(\) \{[^}]*?\}\s*return window\.location\.origin;\s*\}/g,
      replacement: "function getFallbackUrl() { return undefined; }",
      what: "the reference's server fallback",
    },
  ],
  [
    urlMerger,
    {
      // A relative server before an operation's path, as its examples show it.
      pattern: /isRelativePath\(url\) \? combineUrlAndPath\(window\.location\.origin, url\) :/g,
      replacement: "isRelativePath(url) ? url :",
      what: "the reference's origin for relative servers",
    },
  ],
  [
    searchButton,
    {
      // The slot that holds the key hint; without it the button renders no hint at all.
      pattern: /shortcut: withCtx\(\(\) => \[[^\n]*\]\),\n\s*(?=default: withCtx)/g,
      replacement: "",
      what: "the search button's key hint",
    },
  ],
]);

// The loaders the interface's bundle takes in; the other one is replaced too when it is.
const requiredLoaders = [browserLoader];

export function openApiReferenceOffline(): Plugin {
  const replaced = new Set<string>();
  return {
    name: "quillmark-openapi-reference-offline",
    apply: "build",
    enforce: "pre",
    load(id) {
      if (id !== browserLoader && id !== otherLoader) return null;
      replaced.add(id);
      return { code: refusingLoader, map: null };
    },
    transform(code, id) {
      const patch = patches.get(id);
      if (!patch) return null;
      const matches = code.match(patch.pattern)?.length ?? 0;
      if (matches !== 1) this.error(`${patch.what} was not found; check the reference's package version`);
      replaced.add(id);
      return { code: code.replace(patch.pattern, patch.replacement), map: null };
    },
    buildEnd(error) {
      if (error || this.meta.watchMode) return;
      for (const file of [...requiredLoaders, ...patches.keys()]) {
        if (!replaced.has(file))
          this.error(
            `${path.relative(scalarDir, file)} was not built; check the reference's package version`,
          );
      }
    },
  };
}
