import path from "node:path";
import type { Plugin } from "vite";

// Two defaults of the OpenAPI reference that the configuration cannot turn off:
//
// - It resolves every `$ref` (and an example's `externalValue`) that names an address by
//   fetching it with the page's own fetch, whatever fetch the configuration gives: a
//   specification someone pasted or received would make the program send requests. Its URL
//   loader is replaced by one that takes no address; the reference then resolves only the
//   references inside the document and shows any other as it stands.
// - For a specification that names no server it shows the page's origin (app://localhost)
//   as the server. It shows none instead.

const scalarDir = path.resolve(import.meta.dirname, "node_modules/@scalar");
const urlLoader = path.join(scalarDir, "json-magic/dist/bundle/plugins/fetch-urls/index.js");
const serverList = path.join(scalarDir, "api-client/dist/v2/helpers/get-servers.js");

const refusingLoader = `
const refused = async () => ({ ok: false });
export const fetchUrl = refused;
export function fetchUrls() {
  return { type: "loader", validate: () => false, exec: refused };
}
`;

// With no server listed, the list falls back to the document's or the page's origin.
const originFallback = /const e = l\(t\);\s*return e \? \[e\] : \[\];/g;

export function openApiReferenceOffline(): Plugin {
  const replaced = new Set<string>();
  return {
    name: "quillmark-openapi-reference-offline",
    apply: "build",
    enforce: "pre",
    load(id) {
      if (id !== urlLoader) return null;
      replaced.add(id);
      return { code: refusingLoader, map: null };
    },
    transform(code, id) {
      if (id !== serverList) return null;
      const matches = code.match(originFallback)?.length ?? 0;
      if (matches !== 2) this.error("the reference's server fallback was not found; check its package version");
      replaced.add(id);
      return { code: code.replace(originFallback, "return [];"), map: null };
    },
    buildEnd(error) {
      if (error || this.meta.watchMode) return;
      for (const file of [urlLoader, serverList]) {
        if (!replaced.has(file)) this.error(`${path.relative(scalarDir, file)} was not built; check the reference's package version`);
      }
    },
  };
}
