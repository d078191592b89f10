// Lint rules of the interface: TypeScript's recommended set, the rules of hooks, and the
// import rules that keep the layers of src/ pointing downward (docs/architecture.md).
import js from "@eslint/js";
import importPlugin from "eslint-plugin-import";
import reactHooks from "eslint-plugin-react-hooks";
import globals from "globals";
import tseslint from "typescript-eslint";

// Lowest first: a file may import from its own layer and the ones below it. A folder's
// deeper entry wins, so `components/ui` (the kit) sits below the other component folders.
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

const allFolders = layers.flat();
const nestedIn = (folder) =>
  allFolders
    .filter((other) => other.startsWith(`${folder}/`))
    .map((other) => `./${other.slice(folder.length + 1)}`);

/** One zone per pair of layer folders: nothing under the lower imports from the higher. */
function layerZones() {
  return layers.flatMap((folders, rank) =>
    folders.flatMap((folder) =>
      layers
        .slice(rank + 1)
        .flat()
        .map((higher) => ({
          target: `./src/${folder}`,
          from: `./src/${higher}`,
          // A folder nested in it (the kit in `components`) has zones of its own.
          except: nestedIn(higher),
        })),
    ),
  );
}

export default tseslint.config(
  { ignores: ["dist", "node_modules", "coverage"] },
  {
    files: ["**/*.{ts,tsx,js,mjs}"],
    extends: [js.configs.recommended, ...tseslint.configs.recommended],
    languageOptions: {
      ecmaVersion: 2022,
      globals: { ...globals.browser, ...globals.node },
    },
    plugins: { "react-hooks": reactHooks, import: importPlugin },
    settings: {
      "import/resolver": { typescript: { project: "./tsconfig.app.json" }, node: true },
    },
    rules: {
      // The rules of hooks; the React Compiler's own rules are left out, as nothing here is
      // compiled by it.
      "react-hooks/rules-of-hooks": "error",
      "react-hooks/exhaustive-deps": "error",
      // A leading underscore marks a parameter kept for its position.
      "@typescript-eslint/no-unused-vars": [
        "error",
        { argsIgnorePattern: "^_", varsIgnorePattern: "^_", caughtErrorsIgnorePattern: "^_" },
      ],
      "import/no-cycle": "error",
      "import/no-self-import": "error",
      "import/no-duplicates": "error",
      "import/no-restricted-paths": ["error", { zones: layerZones() }],
    },
  },
  {
    // Tests put the whole page together and may import anything.
    files: ["src/**/*.test.{ts,tsx}", "src/test/**"],
    rules: { "import/no-restricted-paths": "off" },
  },
);
