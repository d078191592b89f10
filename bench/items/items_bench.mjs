// Big items in the real program: the time from opening an item's view to its content
// painted, for markdown documentation, a plain note and an OpenAPI specification, each large
// and beside the same content of about 1 KB; and the time from a key press on the edit page
// of a note to the frame that shows the typed letter. See bench/README.md.
//
//   xvfb-run -a -s "-screen 0 1920x1080x24 -nolisten tcp" scripts/node-env.sh \
//     node bench/items/items_bench.mjs [--runs 3] [--only CASE,...] [--limit SECONDS]
//     [--at-once PROGRAM]   (a build from build_at_once.sh; see readme_cases.mjs)
//
// Each run starts the program afresh (an empty query cache, a silent sign-in) and opens a
// copy of each item that no run has opened before. A view or edit page that shows an error,
// a refused command, an error thrown in the page or a case that does not finish within the
// limit fails the whole run.

import path from 'node:path';
import { parseArgs } from 'node:util';

import { until } from '../../tests/e2e/harness.mjs';
import { SignedInHome, devUser, invokeOk, withSignedIn } from '../../tests/e2e/signed_in.mjs';
import { KB, markdownText, noteText, openApiText, openApiUntaggedText } from './content.mjs';
import { atOnceViews, readmeViews, wholeAgainstAtOnce } from './readme_cases.mjs';

const { values } = parseArgs({
  options: {
    runs: { type: 'string', default: '3' },
    only: { type: 'string', default: '' },
    limit: { type: 'string', default: '600' },
    keys: { type: 'string', default: '9' },
    'at-once': { type: 'string', default: '' },
  },
});
const runs = Number(values.runs);
const limitMs = Number(values.limit) * 1000;
const keyCount = Number(values.keys);
const context = { name: 'items_bench' };

// What each case shows; `goal` in milliseconds, for the large items.
const views = [
  { name: 'markdown 1 KB', kind: 'documentation', make: (m) => markdownText(KB, m), format: 'markdown' },
  { name: 'markdown 100 KB', kind: 'documentation', make: (m) => markdownText(100 * KB, m), format: 'markdown', goal: 500 },
  { name: 'markdown 1 MB', kind: 'documentation', make: (m) => markdownText(KB * KB, m), format: 'markdown', goal: 3000 },
  { name: 'note 1 KB', kind: 'note', make: (m) => noteText(KB, m) },
  { name: 'note 1 MB', kind: 'note', make: (m) => noteText(KB * KB, m), goal: 500 },
  { name: 'OpenAPI 3 operations', kind: 'openapi', make: (m) => openApiText(3, m), format: 'json', operations: 3 },
  { name: 'OpenAPI 300 operations', kind: 'openapi', make: (m) => openApiText(300, m), format: 'json', operations: 300, blockedGoal: 1000 },
  { name: 'OpenAPI 3000 operations', kind: 'openapi', make: (m) => openApiText(3000, m), format: 'json', operations: 3000, goal: 10000, shownGoal: 10000, blockedGoal: 5000 },
];
// The same goals for a specification all in one untagged section.
views.push(
  { name: 'OpenAPI untagged 300 operations', kind: 'openapi', make: (m) => openApiUntaggedText(300, m), format: 'json', operations: 300, blockedGoal: 1000 },
  { name: 'OpenAPI untagged 3000 operations', kind: 'openapi', make: (m) => openApiUntaggedText(3000, m), format: 'json', operations: 3000, goal: 10000, shownGoal: 10000, blockedGoal: 5000 },
);
views.push(...readmeViews);
// Another build of the program, whose markdown view renders the whole text at once.
const atOnceProgram = values['at-once'] ? path.resolve(values['at-once']) : null;
if (atOnceProgram) views.push(...atOnceViews);
const keystrokes = [
  { name: 'keystroke, note 1 KB', make: (m) => noteText(KB, m) },
  { name: 'keystroke, note 1 MB', make: (m) => noteText(KB * KB, m), goal: 50 },
];
const wanted = (name) => !values.only || values.only.split(',').some((part) => name.includes(part.trim()));
const slugs = { documentation: 'documentation', note: 'note', openapi: 'openapi' };

// The items: one copy of each case per run, so that no run opens an item that is cached.
async function fill(program) {
  const made = [];
  for (let run = 0; run < runs; run++) {
    for (const item of [...views, ...keystrokes.map((k) => ({ ...k, kind: 'note' }))]) {
      if (!wanted(item.name)) continue;
      const marker = `bench-${run}-${made.length}`;
      const title = `${item.name} #${run + 1} ${marker}`;
      await invokeOk(program, 'create_knowledge_item', {
        request: {
          userId: devUser.sub,
          knowledgeItemType: item.kind,
          title,
          tags: ['bench'],
          content: item.make(marker),
          ...(item.format && { format: item.format }),
          ...(item.kind === 'openapi' && { version: '3.0.3' }),
        },
      });
      made.push({ run, name: item.name, kind: item.kind, title, marker });
    }
  }
  const items = await invokeOk(program, 'get_knowledge_items', {
    userId: devUser.sub,
    limit: 1000,
    offset: 0,
    filters: {},
  });
  for (const entry of made) {
    const found = items.find((item) => item.title === entry.title);
    if (!found) throw new Error(`the item ${entry.title} was not listed after it was made`);
    entry.id = found.id;
  }
  return made;
}

// Errors that the page reports: a thrown error or a refused promise fails the run.
const watchErrors = `
  window.__benchErrors = [];
  addEventListener('error', (e) => __benchErrors.push(String(e.message || e.error)));
  addEventListener('unhandledrejection', (e) => __benchErrors.push(String(e.reason?.message ?? e.reason)));`;

// In the page, checked once a frame: an error that the page shows or reported, and whether
// the item's first block and its whole content (up to `marker`) are there.
const checks = `
  const headingOf = (title) => [...document.querySelectorAll('h1')].some((h) => h.textContent === title);
  // With \`inText\` false, headings and alerts of the markdown text itself do not count.
  const failure = (inText = true) => {
    const error = [...document.querySelectorAll('h2, h3, [role=alert], [data-slot=alert-title]')]
      .filter((e) => inText || !e.closest('.prose.max-w-none'))
      .map((e) => e.textContent).find((t) => /^(Error|Invalid|Failed|Syntax Highlighting Unavailable)/.test(t ?? ''));
    return error ?? (window.__benchErrors.length ? window.__benchErrors.join('; ') : null);
  };
  const lastLeaf = (element) => {
    while (element?.lastElementChild) element = element.lastElementChild;
    return element;
  };
  const firstLeaf = (element) => {
    while (element?.firstElementChild) element = element.firstElementChild;
    return element;
  };
  // The text's first block and its last (which holds the marker).
  const markdownBody = () => document.querySelector('.prose.max-w-none');
  const noteBody = () => document.querySelector('.max-w-4xl');
  const firstNow = {
    documentation: () => firstLeaf(markdownBody())?.textContent?.startsWith('Section 1:'),
    note: () => firstLeaf(noteBody())?.textContent?.startsWith('Paragraph 1.'),
    openapi: () => true,
  };
  const shownNow = {
    documentation: (marker) => lastLeaf(markdownBody())?.textContent?.includes(marker),
    note: (marker) => lastLeaf(noteBody())?.textContent?.endsWith(marker),
    openapi: (marker) => {
      const body = document.querySelector('[data-testid=openapi-body]');
      if (!body || !body.textContent.includes('Bench API ' + marker)) return false;
      return body.textContent.includes('Get resource0');
    },
  };`;

// In the page, from just before the navigation: a timer every 50 ms, each tick measuring the
// gap since the one before. `blocked` is the longest gap (the longest the page did not answer,
// before the view's first paint or after it), `answering` the start of the first ten ticks in
// a row, after the operations were shown, that each came within 50 ms of their time. The
// watch ends once they are shown and no gap has exceeded 100 ms for 5 s.
const gapWatcher = `
  const watchGaps = (t0, shownAt, done) => {
    let last = performance.now();
    let calmSince = last;
    let blocked = 0;
    let inRow = 0;
    let answering;
    let rowStart = last;
    const id = setInterval(() => {
      const now = performance.now();
      const gap = now - last;
      last = now;
      blocked = Math.max(blocked, gap);
      const shown = shownAt();
      if (gap > 100 || shown === undefined) {
        calmSince = now;
        inRow = 0;
      } else if (inRow++ === 0) rowStart = now - gap;
      if (answering === undefined && inRow >= 10) answering = rowStart - t0;
      if (shown !== undefined && now - calmSince >= 5000) {
        clearInterval(id);
        done({ answering, blocked });
      }
    }, 50);
  };`;

// Opens the view of `entry` inside the interface, as its links do, and resolves with
// milliseconds from just before: `first`, its first block painted (a message posted from the
// frame that found it arrives once that frame is drawn), `shown`, the whole content painted
// (its last block); for OpenAPI `first` is the view's heading painted, `shown` the reference
// with the specification's title and its first operation, then `answering` and `blocked`
// from the gap watch above.
const openView = (program, entry, operations, foreignText = false) =>
  program.executeAsync(
    `${checks}
     ${gapWatcher}
     const [path, title, kind, marker, operations, foreignText, done] = arguments;
     const t0 = performance.now();
     const finish = (result) => done(result);
     // Runs \`then\` once the frame being made now has been drawn.
     const painted = (then) => {
       const channel = new MessageChannel();
       channel.port1.onmessage = () => then(performance.now() - t0);
       channel.port2.postMessage(0);
     };
     let first;
     let shownAt;
     const frame = () => {
       const error = failure(!foreignText);
       if (error) return finish({ error });
       const here = location.pathname === path && headingOf(title);
       if (here && first === undefined && firstNow[kind]()) {
         first = null;
         painted((at) => (first = at));
       }
       if (!(here && shownNow[kind](marker, operations))) return requestAnimationFrame(frame);
       painted((shown) => {
         // Found in the same frame as the last block, the first may be told after it.
         if (kind !== 'openapi') return finish({ first: first ?? shown, shown });
         shownAt = shown;
       });
     };
     if (kind === 'openapi') watchGaps(t0, () => shownAt, (gaps) => finish({ first, shown: shownAt, ...gaps }));
     history.pushState({}, '', path);
     dispatchEvent(new PopStateEvent('popstate'));
     requestAnimationFrame(frame);`,
    [`/items/${slugs[entry.kind]}/${entry.id}`, entry.title, entry.kind, entry.marker, operations ?? 0, foreignText],
  );

// The edit page of `entry`, its content field filled; then `keyCount` letters typed at the
// end of the content, one at a time, each timed from its keydown to the frame that shows
// it painted (as above).
async function timeKeystrokes(program, entry) {
  const path = `/items/note/${entry.id}/edit`;
  await program.execute(
    `history.pushState({}, '', arguments[0]); dispatchEvent(new PopStateEvent('popstate'));`,
    [path],
  );
  const field = "//label[normalize-space(.)='Content *']";
  const content = await until(
    'the content field of the edit page',
    async () => {
      const error = await program.execute(`${checks} return failure();`);
      if (error) throw new Error(`the edit page of ${entry.title} failed: ${error}`);
      const id = await program.execute(
        `const label = document.evaluate(arguments[0], document, null, XPathResult.FIRST_ORDERED_NODE_TYPE, null).singleNodeValue;
         const area = label && document.getElementById(label.htmlFor);
         return area && area.value.endsWith(arguments[1]) ? label.htmlFor : null;`,
        [field, entry.marker],
      );
      return id;
    },
    limitMs,
  ).catch((error) => {
    throw new Error(`${entry.name}: ${error.message}`);
  });
  const element = await program.command('POST', '/element', { using: 'css selector', value: `[id="${content}"]` });
  const elementId = Object.values(element)[0];
  const times = [];
  for (let i = 0; i < keyCount; i++) {
    // The listeners first; the driver runs one command at a time, so the letter is typed
    // in a command of its own and its outcome read in a third.
    await program.execute(
      `const area = document.getElementById(arguments[0]);
       const before = area.value.length;
       window.__benchKey = null;
       let down;
       const onDown = () => (down = performance.now());
       const onInput = () => {
         removeEventListener('keydown', onDown, true);
         removeEventListener('input', onInput);
         requestAnimationFrame(() => {
           const channel = new MessageChannel();
           channel.port1.onmessage = () => {
             window.__benchKey = { key: performance.now() - down, grew: document.getElementById(arguments[0]).value.length - before };
           };
           channel.port2.postMessage(0);
         });
       };
       addEventListener('keydown', onDown, true);
       addEventListener('input', onInput);`,
      [content],
    );
    await program.command('POST', `/element/${elementId}/value`, { text: 'x' });
    const result = await program.executeAsync(
      `const done = arguments[0];
       const wait = () => (window.__benchKey ? done(window.__benchKey) : requestAnimationFrame(wait));
       wait();`,
    );
    if (result.grew !== 1) throw new Error(`${entry.name}: the typed letter did not reach the field (${result.grew})`);
    times.push(result.key);
  }
  const error = await program.execute(`${checks} return failure();`);
  if (error) throw new Error(`${entry.name}: ${error}`);
  return median(times);
}

// A markdown view after an OpenAPI view: each run opens an OpenAPI specification of 3
// operations, goes back to the dashboard and then opens a copy of the 100 KB markdown text,
// timed as the markdown cases. Beside it, what the page's style sheets hold on the dashboard
// at the run's start and after the OpenAPI view was left (rules, and the elements of head
// and body).
const afterOpenApi = [
  { name: 'markdown 100 KB after OpenAPI', kind: 'documentation', make: (m) => markdownText(100 * KB, m), format: 'markdown', like: 'markdown 100 KB' },
];

async function fillAfterOpenApi(program) {
  const made = [];
  for (let run = 0; run < runs; run++) {
    for (const item of afterOpenApi) {
      if (!wanted(item.name)) continue;
      const entry = { run, name: item.name, kind: item.kind };
      for (const [key, kind, make, format] of [
        ['before', 'openapi', (m) => openApiText(3, m), 'json'],
        ['self', item.kind, item.make, item.format],
      ]) {
        const marker = `bench-after-${run}-${made.length}-${key}`;
        const title = `${item.name} #${run + 1} ${marker}`;
        await invokeOk(program, 'create_knowledge_item', {
          request: { userId: devUser.sub, knowledgeItemType: kind, title, tags: ['bench'], content: make(marker), format },
        });
        const part = { kind, title, marker };
        if (key === 'self') Object.assign(entry, part);
        else entry.before = part;
      }
      made.push(entry);
    }
  }
  const items = await invokeOk(program, 'get_knowledge_items', { userId: devUser.sub, limit: 1000, offset: 0, filters: {} });
  const idOf = (title) => {
    const found = items.find((item) => item.title === title);
    if (!found) throw new Error(`the item ${title} was not listed after it was made`);
    return found.id;
  };
  for (const entry of made) {
    entry.id = idOf(entry.title);
    entry.before.id = idOf(entry.before.title);
  }
  return made;
}

// What the document holds beside the page's own content.
const pageStyles = (program) =>
  program.execute(
    `const rules = [...document.styleSheets, ...document.adoptedStyleSheets].reduce((n, sheet) => {
       try { return n + sheet.cssRules.length; } catch { return n; }
     }, 0);
     return { rules, head: document.head.childElementCount, body: document.body.childElementCount };`,
  );

async function measureAfterOpenApi(program, entry, toDashboard) {
  const outcome = await openView(program, entry.before, 3);
  if (outcome.error) throw new Error(`${entry.name}: the OpenAPI view failed: ${outcome.error}`);
  await toDashboard();
  const left = await pageStyles(program);
  const view = await openView(program, entry, 0);
  if (view.error) throw new Error(`${entry.name}: the view failed: ${view.error}`);
  return { first: view.first, shown: view.shown, left };
}

function reportOpenApi(results) {
  const ms = (v) => (v === undefined ? '' : `${Math.round(v)}`);
  const cellOf = (list) =>
    list.length ? `${ms(median(list))}${list.length > 1 ? ` [${ms(Math.min(...list))}-${ms(Math.max(...list))}]` : ''}` : '';
  const goalOf = (value, goal) => (goal ? `${value <= goal ? 'met' : 'MISSED'} (<= ${goal})` : '');
  console.log('\nOpenAPI: the view first painted, the operations shown, and the longest block from the navigation on (median [min-max], ms)');
  console.log('| case | first paint | shown | goal | longest block | goal |');
  console.log('|---|---:|---:|---|---:|---|');
  for (const c of views.filter((v) => v.operations && wanted(v.name))) {
    const of = (key) => results.map((r) => r[c.name]?.[key]).filter((v) => v !== undefined);
    console.log(`| ${c.name} | ${cellOf(of('first'))} | ${cellOf(of('shown'))} | ${goalOf(median(of('shown')), c.shownGoal)} | ${cellOf(of('blocked'))} | ${goalOf(median(of('blocked')), c.blockedGoal)} |`);
  }
  for (const c of afterOpenApi.filter((a) => wanted(a.name))) {
    const of = (name, key) => results.map((r) => r[name]?.[key]).filter((v) => v !== undefined);
    const ratios = results.filter((r) => r[c.name] && r[c.like]).map((r) => r[c.name].shown / r[c.like].shown);
    console.log(`\n${c.name}: first view ${cellOf(of(c.name, 'first'))}, whole ${cellOf(of(c.name, 'shown'))};`);
    console.log(`  ${c.like} before any OpenAPI view: whole ${cellOf(of(c.like, 'shown'))}`);
    if (ratios.length) console.log(`  whole after / before, per run: ${ratios.map((r) => r.toFixed(2)).join(', ')}`);
    for (const r of results.filter((r) => r[c.name])) {
      console.log(`  page on the dashboard, run start -> after the OpenAPI view: ${JSON.stringify(r.start)} -> ${JSON.stringify(r[c.name].left)}`);
    }
  }
}

// The whole text against the build that renders it at once, run by run.
function printAgainstAtOnce(results) {
  const { case: name, atOnce, goal } = wholeAgainstAtOnce;
  const ratios = results
    .map((r) => r[name]?.shown / r[atOnce]?.shown)
    .filter((ratio) => Number.isFinite(ratio));
  if (ratios.length === 0) return;
  const measured = median(ratios);
  const list = ratios.map((ratio) => ratio.toFixed(2)).join(', ');
  console.log(`\n${name}, whole content / at once: ${measured.toFixed(2)} (runs: ${list}); ${measured <= goal ? 'met' : 'MISSED'} (<= ${goal})`);
}

const median = (list) => [...list].sort((a, b) => a - b)[Math.floor(list.length / 2)];

// The cases of run `run`: those for the --at-once build, or all others.
async function measureRun(program, made, run, atOnce = false) {
  await program.command('POST', '/timeouts', { script: limitMs });
  await program.execute(watchErrors);
  const result = {};
  const toDashboard = async () => {
    await program.execute(`history.pushState({}, '', '/'); dispatchEvent(new PopStateEvent('popstate'));`);
    await until('the dashboard', () => program.execute(
        `return location.pathname === '/' && !document.querySelector('.prose.max-w-none, [data-testid=openapi-body]')
           && [...document.querySelectorAll('h1')].some((h) => h.textContent === 'Knowledge Hub');`,
      ),
    );
  };
  const forThisBuild = (entry) => !!views.find((v) => v.name === entry.name)?.atOnce === atOnce;
  for (const entry of made.filter((e) => e.run === run && forThisBuild(e))) {
    // Each case starts from the dashboard, with nothing of the item shown.
    await toDashboard();
    result.start ??= await pageStyles(program);
    const keystroke = keystrokes.find((k) => k.name === entry.name);
    if (afterOpenApi.some((a) => a.name === entry.name)) {
      result[entry.name] = await measureAfterOpenApi(program, entry, toDashboard).catch((error) => {
        throw new Error(`${entry.name}: ${error.message}`);
      });
    } else if (keystroke) {
      result[entry.name] = { key: await timeKeystrokes(program, entry) };
    } else {
      const view = views.find((v) => v.name === entry.name);
      const outcome = await openView(program, entry, view.operations, view.foreignText).catch((error) => {
        throw new Error(`${entry.name}: ${error.message}`);
      });
      if (outcome.error) throw new Error(`${entry.name}: the view failed: ${outcome.error}`);
      // And the page answers the driver.
      const asked = Date.now();
      await program.execute('return 1;');
      result[entry.name] = { ...outcome, driver: Date.now() - asked };
    }
    console.log(`  ${entry.name}: ${JSON.stringify(result[entry.name], (_, v) => (typeof v === 'number' ? Math.round(v) : v))}`);
  }
  return result;
}

const home = await SignedInHome.start();
try {
  console.log('making the items...');
  let made;
  await withSignedIn(context, home, async (program) => {
    made = [...(await fill(program)), ...(await fillAfterOpenApi(program))];
  });
  const results = [];
  for (let run = 0; run < runs; run++) {
    console.log(`run ${run + 1}:`);
    await withSignedIn(context, home, async (program) => {
      results.push(await measureRun(program, made, run));
    });
    if (atOnceProgram) {
      await withSignedIn(context, home, { binary: atOnceProgram }, async (program) => {
        Object.assign(results[run], await measureRun(program, made, run, true));
      });
    }
  }
  const cases = [...views, ...keystrokes].filter((c) => wanted(c.name));
  const ms = (v) => (v === undefined ? '' : `${Math.round(v)}`);
  const spread = (list) => (list.length > 1 ? ` [${ms(Math.min(...list))}-${ms(Math.max(...list))}]` : '');
  console.log(`\nmedian of ${runs} runs [min-max], milliseconds`);
  console.log('| case | to the first view | whole content | shown, page answering (OpenAPI) | keystroke to painted | goal |');
  console.log('|---|---:|---:|---:|---:|---|');
  for (const c of cases) {
    const of = (key) => results.map((r) => r[c.name]?.[key]).filter((v) => v !== undefined);
    const cell = (key) => (of(key).length ? `${ms(median(of(key)))}${spread(of(key))}` : '');
    const measured = median(of(c.name.startsWith('keystroke') ? 'key' : c.operations ? 'answering' : 'first'));
    const goal = c.goal ? `${measured <= c.goal ? 'met' : 'MISSED'} (<= ${c.goal})` : '';
    const [first, whole] = c.operations ? ['', ''] : [cell('first'), cell('shown')];
    console.log(`| ${c.name} | ${first} | ${whole} | ${c.operations ? `${cell('shown')}, ${cell('answering')}` : ''} | ${cell('key')} | ${goal} |`);
  }
  reportOpenApi(results);
  if (atOnceProgram) printAgainstAtOnce(results);
} finally {
  await home.stop();
}
