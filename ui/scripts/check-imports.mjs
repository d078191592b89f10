// Fails when a file under src/ imports from a folder of a higher layer (docs/architecture.md,
// the interface). Layers, lowest first: a file may import from its own layer and the ones
// below it. The longest folder that matches a path names its layer, so `components/ui` (the
// kit) sits below the other component folders. Tests (`*.test.*` and `src/test/`) put the
// whole page together and may import anything.
//
//   node scripts/check-imports.mjs [src folder]

import { readdirSync, readFileSync } from "node:fs";
import path from "node:path";
import ts from "typescript";

const layers = [
  ["models"],
  ["packages", "config"],
  ["lib"],
  ["stores", "auth"],
  ["hooks"],
  ["components/ui"],
  ["components"],
  ["pages"],
  ["routes"],
  ["app-shell.tsx", "main.tsx"],
];
const rank = new Map(layers.flatMap((folders, i) => folders.map((folder) => [folder, i])));

/** The layer folder of a path relative to src/ (longest match), or null outside every layer. */
function layerOf(relative) {
  let best = null;
  for (const folder of rank.keys()) {
    if ((relative === folder || relative.startsWith(`${folder}/`)) && folder.length > (best?.length ?? 0)) {
      best = folder;
    }
  }
  return best;
}

const isTest = (relative) => relative.startsWith("test/") || /\.test\.tsx?$/.test(relative);

const src = path.resolve(process.argv[2] ?? path.join(import.meta.dirname, "../src"));
const upward = [];
for (const entry of readdirSync(src, { recursive: true, withFileTypes: true })) {
  if (!entry.isFile() || !/\.tsx?$/.test(entry.name)) continue;
  const file = path.join(entry.parentPath, entry.name);
  const relative = path.relative(src, file).split(path.sep).join("/");
  const own = layerOf(relative);
  if (own === null || isTest(relative)) continue;
  const text = readFileSync(file, "utf8");
  for (const { fileName, pos } of ts.preProcessFile(text, true, true).importedFiles) {
    let target;
    if (fileName.startsWith("@/")) target = fileName.slice(2);
    else if (fileName.startsWith(".")) target = path.posix.join(path.posix.dirname(relative), fileName);
    else continue;
    const theirs = layerOf(target);
    if (theirs === null || rank.get(theirs) <= rank.get(own)) continue;
    const line = text.slice(0, pos).split("\n").length;
    upward.push(`src/${relative}:${line}: ${own} imports ${fileName} (${theirs} is above it)`);
  }
}
for (const line of upward) console.log(line);
if (upward.length > 0) {
  console.log(`${upward.length} upward import(s)`);
  process.exit(1);
}
