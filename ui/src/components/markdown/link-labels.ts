// Link labels in the source text, found without parsing: every place that could define a link
// reference ("[label]:") and every label that a part of the text could refer to ("[label]").
// Both are supersets (code, escapes and the like are not told apart); which candidates are
// real definitions the parser tells.

// A label holds no unescaped bracket; it may span lines.
const bracketed = /\[((?:[^[\]\\]|\\[\s\S])*)\]/g;
const definitionLike = /\[((?:[^[\]\\]|\\[\s\S])*)\]:/g;
// A plain inline destination and title after a label: the brackets then make a link
// whatever is defined.
const gap = "[ \\t]*\\n?[ \\t]*";
const resource = new RegExp(
  `\\(${gap}(?:<[^<>\\n\\\\]*>|[^\\s()<>\\\\]*)(?:${gap}(?:"[^"\\n\\\\]*"|'[^'\\n\\\\]*'))?${gap}\\)`,
  "y",
);

/** A label as the parser compares them: white space collapsed, case folded. */
export function labelKey(label: string): string {
  return label
    .replace(/[\t\n\r ]+/g, " ")
    .replace(/^ | $/g, "")
    .toLowerCase()
    .toUpperCase();
}

// The keys a label written at this place may have: inside a quote, the quote's markers on
// the label's later lines are not part of it.
function keysOf(label: string): string[] {
  const keys = [labelKey(label)];
  if (label.includes("\n")) keys.push(labelKey(label.replace(/\n[ \t>]*/g, "\n")));
  return keys;
}

/** Every key that "[key]:" may define, with the offsets where it is written, in order. */
export function definitionCandidates(text: string): Map<string, number[]> {
  const candidates = new Map<string, number[]>();
  for (const match of text.matchAll(definitionLike)) {
    for (const key of keysOf(match[1])) {
      const offsets = candidates.get(key);
      if (offsets) offsets.push(match.index);
      else candidates.set(key, [match.index]);
    }
  }
  return candidates;
}

/** The keys of `candidates` that the text from `start` to `end` could refer to. */
export function referencedKeys(text: string, start: number, end: number, candidates: Map<string, number[]>) {
  const keys = new Set<string>();
  const part = text.slice(start, end);
  for (const match of part.matchAll(bracketed)) {
    // Right after "]" it may be the label of a full reference, which comes first.
    resource.lastIndex = match.index + match[0].length;
    if (part[match.index - 1] !== "]" && resource.test(part)) continue;
    for (const key of keysOf(match[1])) if (candidates.has(key)) keys.add(key);
  }
  return keys;
}
