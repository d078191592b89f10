// The sidebar list in the real program with many items of the signed-in user: the time from
// choosing a kind in the hub navigation to its first 20 items painted, and from scrolling to
// the end to the next 20 painted, each beside the time of the list command itself.
//
//   xvfb-run -a -s "-screen 0 1920x1080x24 -nolisten tcp" scripts/node-env.sh \
//     node bench/hub/hub_bench.mjs [--items 100000] [--runs 7]

import { execFile } from 'node:child_process';
import path from 'node:path';
import { promisify } from 'node:util';
import { parseArgs } from 'node:util';

import { until } from '../../tests/e2e/harness.mjs';
import { chooseOption, clickButton, openFiltersAndSort } from '../../tests/e2e/page.mjs';
import { SignedInHome, devUser, invokeOk, withSignedIn } from '../../tests/e2e/signed_in.mjs';

const run = promisify(execFile);
const { values } = parseArgs({
  options: { items: { type: 'string', default: '100000' }, runs: { type: 'string', default: '7' } },
});
const itemCount = Number(values.items);
const runs = Number(values.runs);
const context = { name: 'hub_bench' };

const kinds = ['note', 'codeSnippet', 'documentation', 'runbook', 'link', 'design', 'openapi'];

// One item of each kind through the back end, so that every stored column is as the program
// writes it; then the program is stopped and SQL copies them up to `itemCount` rows, each a
// second older than the one before.
async function fill(home) {
  await withSignedIn(context, home, async (program) => {
    for (const knowledgeItemType of kinds) {
      await invokeOk(program, 'create_knowledge_item', {
        request: {
          userId: devUser.sub,
          knowledgeItemType,
          title: `Template ${knowledgeItemType}`,
          description: 'An item of the benchmark',
          tags: ['bench', knowledgeItemType],
          content: 'x'.repeat(400),
        },
      });
    }
  });
  const database = path.join(home.dataDir, 'quillmark.sqlite');
  await run('sqlite3', [
    database,
    `WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < ${itemCount - 1}),
          t AS (SELECT *, row_number() OVER (ORDER BY knowledge_item_type) - 1 AS k FROM knowledge_items)
     INSERT INTO knowledge_items (id, user_id, title, content, content_hash, knowledge_item_type,
         content_format, source, source_type, metadata, tags, is_favourite, created_at, updated_at,
         embedding_status, file_id, project_id)
     SELECT printf('bench-%07d', i), t.user_id, printf('Item %07d', i), t.content, t.content_hash,
         t.knowledge_item_type, t.content_format, t.source, t.source_type, t.metadata, t.tags, 0,
         t.created_at - i, t.updated_at - i, t.embedding_status, NULL, NULL
     FROM n JOIN t ON t.k = i % ${kinds.length};
     DELETE FROM knowledge_items WHERE id NOT LIKE 'bench-%';`,
  ]);
}

// Runs `act` in the page and resolves with milliseconds from just before it: `fetching`, the
// first sight of the loading rows (the request is on its way); `dom`, the list shows `want`
// entries in a list element that was not there before `act` (a new kind) or in the same one
// (a next page); `frame`, the next animation frame; `paint`, a message posted from that frame,
// which arrives once the frame has been drawn.
const timePaint = (program, act, want, newList) =>
  program.executeAsync(
    `const [act, want, newList, done] = arguments;
     const listOf = () => document.querySelector('[data-testid=knowledge-item-list]');
     const before = listOf();
     const ready = () => {
       const list = listOf();
       return !!list && (!newList || list !== before)
         && list.querySelectorAll('[data-sidebar=menu-button]').length >= want;
     };
     const t0 = performance.now();
     const finish = () => {
       const dom = performance.now() - t0;
       requestAnimationFrame(() => {
         const frame = performance.now() - t0;
         const channel = new MessageChannel();
         channel.port1.onmessage = () => done({ fetching, dom, frame, paint: performance.now() - t0 });
         channel.port2.postMessage(0);
       });
     };
     let fetching;
     const observer = new MutationObserver(() => {
       if (fetching === undefined && document.querySelector('[data-testid=list-sentinel] [data-sidebar=menu-skeleton], [aria-label="Loading knowledge items"]')) fetching = performance.now() - t0;
       if (ready()) { observer.disconnect(); finish(); }
     });
     observer.observe(document.body, { childList: true, subtree: true });
     if (act.nav) {
       document.querySelector('[data-testid=icon-rail] button[aria-label="' + act.nav + '"]').click();
     } else {
       const v = document.querySelector('[data-testid=item-list-scroll] [data-slot=scroll-area-viewport]');
       v.scrollTop = v.scrollHeight;
     }`,
    [act, want, newList],
  );

// The list command with the page's own arguments, timed in the page from the call to its
// answer (the bridge both ways and the back end). Three calls; `measureRun` takes them right
// before and right after the step, and the median of the six stands beside it.
async function commandTimes(program, offset, filters) {
  const times = [];
  for (let i = 0; i < 3; i++) {
    times.push(
      await program.executeAsync(
        `const [args, done] = arguments;
         const t0 = performance.now();
         window.__QUILLMARK_INTERNALS__.invoke('get_knowledge_items', args)
           .then((items) => done(items.length === 20 ? performance.now() - t0 : -1));`,
        [{ userId: devUser.sub, limit: 20, offset, filters }],
      ),
    );
  }
  if (times.includes(-1)) throw new Error('the list command gave no full page');
  return times;
}

async function timeStep(program, act, want, newList, offset, filters) {
  const before = await commandTimes(program, offset, filters);
  const step = await timePaint(program, act, want, newList);
  const after = await commandTimes(program, offset, filters);
  return [step, median([...before, ...after])];
}

const median = (list) => [...list].sort((a, b) => a - b)[Math.floor(list.length / 2)];

// What the timed step does in the page: choose a hub entry, or scroll the list to its end.
const clickNav = (label) => ({ nav: label });
const scrollToEnd = { scroll: true };
const firstTitle = (program) =>
  program.execute(
    "return document.querySelector('[data-testid=knowledge-item-list] [data-sidebar=menu-button]')?.textContent ?? null;",
  );

async function measureRun(program) {
  const notes = { knowledgeItemType: 'note', projectId: '', sortOrder: 'recent', filterType: 'all' };
  const all = { knowledgeItemType: null, projectId: '', sortOrder: 'oldest', filterType: 'all' };
  const out = {};
  [out.kindFirst, out.kindFirstCommand] = await timeStep(program, clickNav('Notes'), 20, true, 0, notes);
  [out.kindNext, out.kindNextCommand] = await timeStep(program, scrollToEnd, 40, false, 20, notes);

  // "All" under a sort order that this page has not asked for yet, so its pages are not
  // cached: the sort is changed while the notes are shown, then the hub entry is chosen.
  const newest = await firstTitle(program);
  await openFiltersAndSort(program);
  await clickButton(program, 'Sort');
  await chooseOption(program, 'Oldest First');
  await until('the notes oldest first', async () => {
    const first = await firstTitle(program);
    return first !== null && first !== newest;
  });
  [out.allFirst, out.allFirstCommand] = await timeStep(program, clickNav('Knowledge Hub'), 20, true, 0, all);
  [out.allNext, out.allNextCommand] = await timeStep(program, scrollToEnd, 40, false, 20, all);
  return out;
}

const home = await SignedInHome.start();
try {
  console.log(`filling ${itemCount} items...`);
  await fill(home);
  const results = [];
  for (let i = 0; i < runs; i++) {
    // A fresh start each run: an empty query cache and a silent sign-in from the kept token.
    await withSignedIn(context, home, async (program) => {
      await until('the first page of All', () =>
        program.execute(
          "return document.querySelectorAll('[data-testid=knowledge-item-list] [data-sidebar=menu-button]').length >= 20;",
        ),
      );
      const result = await measureRun(program);
      console.log(`run ${i + 1}:`, JSON.stringify(result, (_, v) => (typeof v === 'number' ? Math.round(v) : v)));
      results.push(result);
    });
  }
  const m = (key, part) => median(results.map((r) => (part ? r[key][part] : r[key])));
  const row = (label, key) => {
    const command = m(`${key}Command`);
    const added = median(results.map((r) => r[key].paint - r[`${key}Command`]));
    const cells = [m(key, 'paint'), command, added, m(key, 'fetching'), m(key, 'dom'), m(key, 'frame')];
    return `| ${label} | ${cells.map((v) => v.toFixed(1)).join(' | ')} | ${added <= 16.7 ? 'met' : 'missed'} |`;
  };
  console.log(`\n${itemCount} items of the user, median of ${runs} runs, milliseconds`);
  console.log('| step | painted | command | added | request sent | in the DOM | next frame | goal (added <= 16.7) |');
  console.log('|---|---:|---:|---:|---:|---:|---:|---|');
  console.log(row('choose "Notes": first 20', 'kindFirst'));
  console.log(row('"Notes": scroll to the end, next 20', 'kindNext'));
  console.log(row('choose "Knowledge Hub" (All, oldest first): first 20', 'allFirst'));
  console.log(row('All: scroll to the end, next 20', 'allNext'));
} finally {
  await home.stop();
}
