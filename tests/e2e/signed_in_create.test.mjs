// The create and edit pages in the real window against the real back end: items made
// through their pages show in the hub list, an edited title shows there too, and a star
// puts an item under "Favourites".

import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';

import { until } from './harness.mjs';
import {
  byButton,
  clearField,
  click,
  clickButton,
  CONTROL,
  fieldByLabel,
  listedTitles,
  navigate,
  openFiltersAndSort,
  paintedScreenshot,
  pressChord,
  typeInto,
  untilListed,
  untilPath,
  untilText,
  untilToastsGone,
  waitFor,
} from './page.mjs';
import { SignedInHome, devUser, invokeOk, withSignedIn } from './signed_in.mjs';

let home;
before(async () => (home = await SignedInHome.start()));
after(async () => home?.stop());

const allItems = (program) =>
  invokeOk(program, 'get_knowledge_items', { userId: devUser.sub, limit: 100, offset: 0, filters: {} });

const itemTitled = async (program, title) => (await allItems(program)).find((item) => item.title === title);

const spec = ['openapi: 3.0.3', 'info:', '  title: Pets API', '  version: 1.0.0', 'paths: {}'].join('\n');

// Fills a create page and saves it; `fill` types into its fields.
async function create(program, slug, fill, submit) {
  await navigate(program, `/items/${slug}/create`);
  await fill();
  await clickButton(program, submit);
  await untilPath(program, `/items/${slug}`);
}

test('items made through their create pages show in the hub list; an edit and a star show there too', async (t) => {
  await withSignedIn(t, home, async (program) => {
    await create(
      program,
      'code-snippet',
      async () => {
        await typeInto(program, 'Title *', 'Debounce helper');
        const code = await waitFor(program, 'the code editor', "//div[contains(@class, 'cm-content')]", {
          enabled: false,
        });
        await program.command('POST', `/element/${code}/click`, {});
        await program.command('POST', `/element/${code}/value`, { text: 'const wait = 300;' });
      },
      'Save Snippet',
    );
    await create(
      program,
      'note',
      async () => {
        await typeInto(program, 'Title *', 'Standup notes');
        await typeInto(program, 'Content *', 'Ship the editor');
      },
      'Save Note',
    );
    await untilText(program, 'Note created successfully!');
    await create(
      program,
      'link',
      async () => {
        await typeInto(program, 'Title *', 'SQLite docs');
        await typeInto(program, 'URL *', 'https://sqlite.org/docs.html');
      },
      'Save Link',
    );
    await create(
      program,
      'openapi',
      async () => {
        await typeInto(program, 'Title *', 'Pets');
        // Pasted from the system clipboard, as a person would bring a specification in.
        await invokeOk(program, 'plugin:clipboard-manager|write_text', { text: spec });
        await program.command('POST', `/element/${await fieldByLabel(program, 'OpenAPI Specification *')}/click`, {});
        await pressChord(program, CONTROL, 'v');
        await until('the pasted specification', async () =>
          (await program.execute(
            "return document.querySelector('textarea[placeholder^=\"Paste your OpenAPI\"]').value;",
          )) === spec,
        );
        await untilToastsGone(program);
        await paintedScreenshot(program, 'create-openapi-page');
      },
      'Save OpenAPI Specification',
    );

    await clickButton(program, 'Knowledge Hub');
    for (const title of ['Debounce helper', 'Standup notes', 'SQLite docs', 'Pets']) {
      await untilListed(program, title);
    }
    const byTitle = Object.fromEntries((await allItems(program)).map((item) => [item.title, item]));
    assert.deepEqual(
      [byTitle['Debounce helper'], byTitle['Standup notes'], byTitle['SQLite docs'], byTitle.Pets].map(
        (item) => [item.knowledgeItemType, item.content ?? item.url],
      ),
      [
        ['codeSnippet', 'const wait = 300;'],
        ['note', 'Ship the editor'],
        ['link', 'https://sqlite.org/docs.html'],
        ['openapi', spec],
      ],
    );
    assert.equal(byTitle['Debounce helper'].language, 'javascript');
    assert.deepEqual([byTitle.Pets.version, byTitle.Pets.format], ['3.0.3', 'yaml']);

    await navigate(program, `/items/note/${byTitle['Standup notes'].id}/edit`);
    await clearField(program, 'Title *');
    await typeInto(program, 'Title *', 'Retro notes');
    await clickButton(program, 'Update Note');
    await untilPath(program, '/items/note');
    await untilText(program, 'Note updated successfully!');
    await clickButton(program, 'Knowledge Hub');
    await untilListed(program, 'Retro notes');
    await untilListed(program, 'Standup notes', false);
    assert.equal((await itemTitled(program, 'Retro notes')).content, 'Ship the editor');

    await navigate(program, `/items/link/${byTitle['SQLite docs'].id}`);
    await untilToastsGone(program);
    await clickButton(program, 'Star');
    await waitFor(program, 'the starred item', byButton('Unstar'), { enabled: false });
    await openFiltersAndSort(program);
    await clickButton(program, 'Filter');
    await click(program, 'Favourites', "//*[@role='option'][normalize-space(.)='Favourites']");
    await until('only the starred link listed', async () =>
      JSON.stringify(await listedTitles(program)) === JSON.stringify(['SQLite docs']),
    );
    assert.equal((await itemTitled(program, 'SQLite docs')).isFavourite, true);
  });
});
