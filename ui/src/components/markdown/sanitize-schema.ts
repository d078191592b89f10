import { defaultSchema, type Options as SanitizeSchema } from "rehype-sanitize";

// Markdown may carry raw HTML, and this page can reach the file system through the shell:
// the rendered tree keeps GitHub's allow-list (no script, style, frames, plugins, forms,
// meta, link or base, no event or style attributes), minus <picture>/<source>, whose
// srcset escapes the protocol check. Links may only be web, mail or phone addresses, and
// images only https ones.
/** Prefixed to every id and name in the rendered text, so none can shadow the page's own. */
export const markdownIdPrefix = "user-content-";

export const markdownSanitizeSchema: SanitizeSchema = {
  ...defaultSchema,
  clobberPrefix: markdownIdPrefix,
  tagNames: (defaultSchema.tagNames ?? []).filter((name) => name !== "picture" && name !== "source"),
  // Removed with their content rather than unwrapped into text.
  strip: ["script", "style", "iframe", "object", "embed", "noscript", "template"],
  protocols: {
    href: ["http", "https", "mailto", "tel"],
    src: ["https"],
    cite: ["https"],
    longDesc: ["https"],
  },
};
