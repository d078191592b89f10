// Markdown that no one here wrote: the READMEs of the interface's npm packages
// (ui/node_modules), joined to 100 KB and 1 MB, as documentation items. The 1 MB text is
// also opened in a build whose view renders the whole text at once (--at-once), to set the
// time the whole text takes beside it.

import { readmeCorpus } from '../../ui/src/test/readme-corpus.mjs';
import { KB } from './content.mjs';

// Begins and ends as the other markdown cases do, so the same checks find its first block
// and its last. Its own headings and code blocks may read "Error ..." or "Syntax
// Highlighting Unavailable" (a fence in a language the view does not highlight):
// `foreignText` has those not taken for the view's errors.
const readmeText = (size) => (marker) =>
  `Section 1: the READMEs of the interface's npm packages\n\n${readmeCorpus(size)}\n\nEnd of the text ${marker}\n`;

export const readmeViews = [
  { name: 'READMEs 100 KB', kind: 'documentation', make: readmeText(100 * KB), format: 'markdown', foreignText: true, goal: 500 },
  { name: 'READMEs 1 MB', kind: 'documentation', make: readmeText(KB * KB), format: 'markdown', foreignText: true, goal: 3000 },
];

// Opened only in the --at-once build; the whole text in this build within 1.1 times that.
export const atOnceViews = [
  { name: 'READMEs 1 MB, at once', kind: 'documentation', make: readmeText(KB * KB), format: 'markdown', foreignText: true, atOnce: true },
];
export const wholeAgainstAtOnce = { case: 'READMEs 1 MB', atOnce: 'READMEs 1 MB, at once', goal: 1.1 };
