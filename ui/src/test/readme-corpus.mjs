// A markdown corpus that no one here wrote: the README files of the npm packages installed
// for the interface (ui/node_modules), in the order of their paths, joined whole (each
// after a blank line) until the next one would pass `size` characters.
import { readdirSync, readFileSync, statSync } from "node:fs";
import path from "node:path";

const modules = path.resolve(import.meta.dirname, "../../node_modules");

/** The packages' README paths (any case of "readme.md"), relative to node_modules, sorted. */
export function readmePaths() {
  const packages = [];
  for (const name of readdirSync(modules)) {
    if (name.startsWith(".")) continue;
    if (name.startsWith("@")) {
      for (const inner of readdirSync(path.join(modules, name))) packages.push(`${name}/${inner}`);
    } else {
      packages.push(name);
    }
  }
  const paths = [];
  for (const dir of packages) {
    const full = path.join(modules, dir);
    if (!statSync(full, { throwIfNoEntry: false })?.isDirectory()) continue;
    const readme = readdirSync(full)
      .sort()
      .find((file) => file.toLowerCase() === "readme.md");
    if (readme) paths.push(`${dir}/${readme}`);
  }
  return paths.sort();
}

/** The READMEs joined to at most `size` characters. */
export function readmeCorpus(size) {
  let text = "";
  for (const file of readmePaths()) {
    const readme = readFileSync(path.join(modules, file), "utf8");
    const joined = text ? `${text}\n\n${readme}` : readme;
    if (joined.length > size) break;
    text = joined;
  }
  return text;
}
