import { writeFile } from "node:fs/promises";
import type { Plugin } from "vite";
import type { BuildValues } from "./build-values";

// Writes the values a build embeds to the file named by QUILLMARK_BUILD_VALUES_FILE, once the
// build is written, so that scripts/run.sh decides on the offline sign-in service from the
// very values the program's interface carries. Without that variable it does nothing.
export function buildValuesFile(values: BuildValues): Plugin {
  const file = process.env.QUILLMARK_BUILD_VALUES_FILE;
  return {
    name: "quillmark-build-values-file",
    apply: "build",
    async writeBundle() {
      if (file) await writeFile(file, `${JSON.stringify(values, null, 2)}\n`);
    },
  };
}
