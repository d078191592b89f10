// The browsing pieces of the left sidebar in the real window against the real back end:
// the hub navigation by kind, the filters, paging on scroll, projects made in the switcher,
// and the search with its remembered entries.

import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';

import { until } from './harness.mjs';
import {
  byButton,
  chooseMenuItem,
  chooseOption,
  click,
  clickButton,
  ENTER,
  listedTitles,
  openFiltersAndSort,
  paintedScreenshot,
  type,
  waitFor,
} from './page.mjs';
import { SignedInHome, devUser, invokeOk, withSignedIn } from './signed_in.mjs';

let home;
before(async () => {
  home = await SignedInHome.start();
});
after(async () => {
  await home?.stop();
});

// Every test starts from a user without items or projects, and a list that shows so.
async function emptyBackEnd(program) {
  for (const item of await allItems(program)) {
    await invokeOk(program, 'delete_knowledge_item', { userId: devUser.sub, id: item.id });
  }
  for (const project of await invokeOk(program, 'get_projects', { userId: devUser.sub })) {
    await invokeOk(program, 'delete_project', { userId: devUser.sub, request: { id: project.id } });
  }
}

const searchField = "//input[@aria-label='Search']";

async function createItems(program, items) {
  for (const item of items) {
    await invokeOk(program, 'create_knowledge_item', {
      request: { userId: devUser.sub, tags: [], content: 'x', ...item },
    });
  }
}

const allItems = (program) =>
  invokeOk(program, 'get_knowledge_items', { userId: devUser.sub, limit: 1000, offset: 0, filters: {} });

// The sidebar list as painted: each entry's title and the lucide icon of its kind.
const listed = (program) =>
  program.execute(
    `return Array.from(document.querySelectorAll(
         '[data-testid=knowledge-item-list] [data-sidebar=menu-button]'))
       .map((entry) => ({
         title: entry.textContent,
         icon: [...entry.querySelector('svg').classList].find((c) => c.startsWith('lucide-') && c !== 'lucide-icon'),
       }));`,
  );

/** Waits until the list holds exactly `titles`, in any order. */
async function untilListed(program, what, titles) {
  const want = [...titles].sort();
  await until(what, async () => JSON.stringify((await listedTitles(program)).sort()) === JSON.stringify(want));
}

const kindIcons = {
  note: 'lucide-sticky-note',
  codeSnippet: 'lucide-code',
  link: 'lucide-link',
  runbook: 'lucide-book-open',
  openapi: 'lucide-file-json',
  documentation: 'lucide-file-text',
  design: 'lucide-pen-tool',
};

test('items appear under their kind; Notes shows only notes; Favourites narrows the list', async (t) => {
  await withSignedIn(t, home, async (program) => {
    await emptyBackEnd(program);
    const seeded = [
      { knowledgeItemType: 'note', title: 'Standup notes' },
      { knowledgeItemType: 'note', title: 'Retro notes' },
      { knowledgeItemType: 'note', title: 'Reading list' },
      { knowledgeItemType: 'codeSnippet', title: 'Debounce hook', language: 'typescript' },
      { knowledgeItemType: 'codeSnippet', title: 'Retry loop', language: 'python' },
      { knowledgeItemType: 'link', title: 'SQLite docs', url: 'https://sqlite.org/docs.html' },
      { knowledgeItemType: 'runbook', title: 'Restore a backup' },
      { knowledgeItemType: 'openapi', title: 'Payments API' },
      { knowledgeItemType: 'documentation', title: 'Style guide' },
      { knowledgeItemType: 'design', title: 'Sync architecture' },
      { knowledgeItemType: 'documentation', title: 'Onboarding handbook for every new engineer on the platform team' },
    ];
    await createItems(program, seeded);

    await clickButton(program, 'Notes');
    await untilListed(program, 'only the notes', ['Standup notes', 'Retro notes', 'Reading list']);
    assert.deepEqual(new Set((await listed(program)).map((entry) => entry.icon)), new Set([kindIcons.note]));
    assert.equal(await program.execute('return location.pathname;'), '/items/note');

    await clickButton(program, 'Code Snippets');
    await untilListed(program, 'only the code snippets', ['Debounce hook', 'Retry loop']);

    await clickButton(program, 'Knowledge Hub');
    await untilListed(program, 'every item', seeded.map((item) => item.title));
    const iconOf = Object.fromEntries((await listed(program)).map((entry) => [entry.title, entry.icon]));
    for (const item of seeded) assert.equal(iconOf[item.title], kindIcons[item.knowledgeItemType], item.title);
    await paintedScreenshot(program, 'signed-in-hub-several-kinds');

    const starred = (await allItems(program)).filter((item) => ['Retry loop', 'Style guide'].includes(item.title));
    for (const item of starred) {
      await invokeOk(program, 'toggle_knowledge_item_as_favourite', { userId: devUser.sub, id: item.id });
    }
    await openFiltersAndSort(program);
    await clickButton(program, 'Filter');
    await chooseOption(program, 'Favourites');
    await untilListed(program, 'only the favourites', ['Retry loop', 'Style guide']);
    await clickButton(program, 'Clear all filters');
    await untilListed(program, 'every item again', seeded.map((item) => item.title));
  });
});

test('scrolling to the end of the list loads the next 20 items', async (t) => {
  await withSignedIn(t, home, async (program) => {
    await emptyBackEnd(program);
    const titles = Array.from({ length: 27 }, (_, i) => `Note ${String(i).padStart(2, '0')}`);
    await createItems(program, titles.map((title) => ({ knowledgeItemType: 'note', title })));
    await clickButton(program, 'Notes');
    await until('the first page', async () => (await listed(program)).length === 20);
    const sentinelBelow = await program.execute(
      `const sentinel = document.querySelector('[data-testid=list-sentinel]');
       const viewport = document.querySelector('[data-testid=item-list-scroll] [data-slot=scroll-area-viewport]');
       return sentinel.getBoundingClientRect().top > viewport.getBoundingClientRect().bottom + 50;`,
    );
    assert.ok(sentinelBelow, 'the end of the first page lies below the visible list');
    assert.equal((await listed(program)).length, 20);

    const scrollToEnd = () =>
      program.execute(
        `const viewport = document.querySelector('[data-testid=item-list-scroll] [data-slot=scroll-area-viewport]');
         viewport.scrollTop = viewport.scrollHeight;`,
      );
    await scrollToEnd();
    await untilListed(program, 'all 27 notes', titles);
    // The seven new rows push the end out of view again; only the next scroll to it asks for
    // the page after, which comes back empty and ends the paging.
    await scrollToEnd();
    await until('the end of paging', () =>
      program.execute("return !document.querySelector('[data-testid=list-sentinel]');"),
    );
  });
});

test('a project made in the switcher narrows the list; deleting it keeps its items', async (t) => {
  await withSignedIn(t, home, async (program) => {
    await emptyBackEnd(program);
    await clickButton(program, 'All Projects');
    await chooseMenuItem(program, 'Add project');
    await type(program, 'the project name', "//input[@placeholder='My Awesome Project']", 'Apollo');
    await clickButton(program, 'Create Project');

    const project = await until('the stored project', async () =>
      (await invokeOk(program, 'get_projects', { userId: devUser.sub })).find((p) => p.name === 'Apollo'),
    );
    await createItems(program, [
      { knowledgeItemType: 'note', title: 'Launch plan', projectId: project.id },
      { knowledgeItemType: 'runbook', title: 'Abort sequence', projectId: project.id },
      { knowledgeItemType: 'note', title: 'Unrelated idea' },
    ]);

    await clickButton(program, 'All Projects');
    await until('the stored entry in the switcher', () =>
      program.execute(
        `const entry = [...document.querySelectorAll('[role=menuitem]')].find((e) => e.textContent.includes('Apollo'));
         return !!entry && entry.getAttribute('aria-disabled') !== 'true';`,
      ),
    );
    await chooseMenuItem(program, 'Apollo');
    await untilListed(program, "only the project's items", ['Launch plan', 'Abort sequence']);

    await clickButton(program, 'Apollo');
    await chooseMenuItem(program, 'Manage projects');
    await clickButton(program, 'Delete Project');
    await click(
      program,
      'the confirming Delete Project',
      "//*[@role='alertdialog']//button[normalize-space(.)='Delete Project']",
    );

    await waitFor(program, 'the button All Projects', byButton('All Projects'));
    await untilListed(program, 'every item under All Projects', ['Launch plan', 'Abort sequence', 'Unrelated idea']);
    const items = await allItems(program);
    assert.deepEqual(
      items.map((item) => item.projectId),
      [null, null, null],
    );
    assert.deepEqual(await invokeOk(program, 'get_projects', { userId: devUser.sub }), []);
  });
});

test('a search narrows the list and is remembered after a restart', async (t) => {
  await withSignedIn(t, home, async (program) => {
    await emptyBackEnd(program);
    await createItems(program, [
      { knowledgeItemType: 'note', title: 'Deploy checklist' },
      { knowledgeItemType: 'runbook', title: 'Rollback', description: 'When a deploy goes wrong' },
      { knowledgeItemType: 'note', title: 'Lunch options' },
    ]);
    await clickButton(program, 'Notes');
    await clickButton(program, 'Knowledge Hub');
    await untilListed(program, 'every item', ['Deploy checklist', 'Rollback', 'Lunch options']);

    await type(program, 'the search field', searchField, `deploy${ENTER}`);
    await until('the narrowed results', () =>
      program.execute(`return document.body.innerText.includes('2 results for "deploy"');`),
    );
    const results = await program.execute(
      `return [...document.querySelectorAll('[data-sidebar=sidebar] [data-sidebar=menu-button]')]
         .map((b) => b.textContent).filter((t) => ['Deploy checklist', 'Rollback', 'Lunch options'].includes(t)).sort();`,
    );
    assert.deepEqual(results, ['Deploy checklist', 'Rollback']);
    await paintedScreenshot(program, 'signed-in-hub-search');
  });

  await withSignedIn(t, home, async (program) => {
    await click(program, 'the search field', searchField);
    await until('the remembered search', () =>
      program.execute(
        `const list = document.querySelector('[aria-label="Recent searches"]');
         return !!list && list.innerText.trim() === 'deploy';`,
      ),
    );
    await click(
      program,
      'the recent search deploy',
      "//ul[@aria-label='Recent searches']//button[normalize-space(.)='deploy']",
    );
    await until('the search again', () =>
      program.execute(`return document.body.innerText.includes('2 results for "deploy"');`),
    );
  });
});
