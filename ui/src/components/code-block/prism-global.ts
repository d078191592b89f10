import { Prism } from "prism-react-renderer";

// Prism's grammar files are plain scripts that extend the global `Prism`; they must find the
// very instance the highlighter renders with. Importing this module publishes it once.
const scope = globalThis as { Prism?: typeof Prism };

if (scope.Prism !== Prism) {
  scope.Prism = Prism;
  console.log("Global Prism object initialized");
}

export { Prism };
