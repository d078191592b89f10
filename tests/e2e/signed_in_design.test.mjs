// Design items in the real window: drawing in the editor, its exports through the save
// dialog, and the design item created from a drawing saved to a file.

import assert from 'node:assert/strict';
import { readFile, stat } from 'node:fs/promises';
import { execFile } from 'node:child_process';
import path from 'node:path';
import { after, before, test } from 'node:test';
import { promisify } from 'node:util';

import { until } from './harness.mjs';
import {
  click,
  clickButton,
  drag,
  navigate,
  paintedScreenshot,
  typeInto,
  untilListed,
  untilPath,
  untilText,
  untilToastsGone,
  waitFor,
} from './page.mjs';
import { SignedInHome, devUser, invokeOk, withSignedIn } from './signed_in.mjs';

const run = promisify(execFile);

let home;
before(async () => (home = await SignedInHome.start()));
after(async () => home?.stop());

const listDesigns = (program) =>
  invokeOk(program, 'get_knowledge_items', {
    userId: devUser.sub,
    limit: 50,
    offset: 0,
    filters: { knowledgeItemType: 'design' },
  });

const itemWithFile = (program, id) =>
  invokeOk(program, 'get_knowledge_item_with_file', { userId: devUser.sub, id });

// Rows of the program's own database, read beside the running program.
async function query(dataDir, sql) {
  const { stdout } = await run('python3', [
    '-c',
    'import json, sqlite3, sys; print(json.dumps(sqlite3.connect(sys.argv[1]).execute(sys.argv[2]).fetchall()))',
    path.join(dataDir, 'quillmark.sqlite'),
    sql,
  ]);
  return JSON.parse(stdout);
}

// Width and height from a PNG's header, after checking its signature.
function pngSize(bytes) {
  assert.deepEqual([...bytes.subarray(0, 8)], [137, 80, 78, 71, 13, 10, 26, 10], 'PNG signature');
  assert.equal(bytes.subarray(12, 16).toString('latin1'), 'IHDR');
  return { width: bytes.readUInt32BE(16), height: bytes.readUInt32BE(20) };
}

async function fileWritten(file) {
  return until(`the file ${file}`, async () => (await stat(file).catch(() => null))?.size > 0);
}

test('a drawing is exported, saved to a file and created as a design item', async (t) => {
  const pngTarget = path.join(home.home, 'export.png');
  const drawingTarget = path.join(home.home, 'Flow__main.excalidraw');
  await withSignedIn(t, home, { dialogAnswers: [pngTarget, drawingTarget] }, async (program) => {
    // Everything the editor loads must come from the embedded files: the policy refuses
    // any other origin, and each refusal is recorded here.
    await program.execute(
      `window.__refused = [];
       document.addEventListener('securitypolicyviolation',
         (e) => window.__refused.push(e.violatedDirective + ' ' + e.blockedURI));`,
    );
    await navigate(program, '/items/design/create');
    const canvas = await waitFor(program, 'the drawing canvas', "//canvas[contains(@class, 'interactive')]", {
      enabled: false,
      timeoutMs: 60000,
    });
    const fonts = await program.executeAsync(
      `const done = arguments[0];
       document.fonts.load('20px Excalifont', 'A').then(
         () => done([...document.fonts].filter((f) => f.family.includes('Excalifont')).map((f) => f.status)),
         (error) => done(String(error)));`,
    );
    assert.ok(Array.isArray(fonts) && fonts.includes('loaded'), `Excalifont: ${JSON.stringify(fonts)}`);
    const requested = await program.execute(
      `return performance.getEntriesByType('resource').map((entry) => entry.name);`,
    );
    assert.deepEqual(requested.filter((url) => !url.startsWith('app://localhost/')), []);

    // The editor's options as a person meets them: a dark canvas with the image tool, and a
    // main menu that loads and saves scenes, exports images and clears the canvas, in that
    // order, without a background colour to change.
    assert.ok(await program.execute("return !!document.querySelector('.excalidraw.theme--dark');"), 'dark canvas');
    await waitFor(program, 'the image tool', "//input[@data-testid='toolbar-image']", { shown: false, enabled: false });
    await click(program, 'the main menu', "//*[@data-testid='main-menu-trigger']");
    const menuEntries = await until('the main menu entries', () =>
      program.execute(
        `const menu = document.querySelector('[data-testid=dropdown-menu]');
         return menu && [...menu.querySelectorAll('[data-testid]')].map((e) => e.dataset.testid);`,
      ),
    );
    assert.deepEqual(
      menuEntries.filter((id) => id.endsWith('-button') || id.startsWith('canvas-background')),
      ['load-button', 'image-export-button', 'json-export-button', 'clear-canvas-button'],
    );
    await click(program, 'the main menu', "//*[@data-testid='main-menu-trigger']");
    await until('the main menu to close', () =>
      program.execute("return !document.querySelector('[data-testid=dropdown-menu]');"),
    );

    await click(program, 'the rectangle tool', "//label[.//input[@data-testid='toolbar-rectangle']]");
    await drag(program, canvas, [0.3, 0.3], [0.6, 0.6]);
    await paintedScreenshot(program, 'design-editor');

    await clickButton(program, 'Export as PNG');
    await untilText(program, 'Design exported as PNG');
    await fileWritten(pngTarget);
    assert.deepEqual(pngSize(await readFile(pngTarget)), { width: 1920, height: 1080 });

    await clickButton(program, 'Save Design');
    await untilText(program, 'Design ready to save');
    await typeInto(program, 'Title *', 'Flow: main');
    await clickButton(program, 'Save Excalidraw Design');
    await untilText(program, 'File ID:');
    const scene = JSON.parse(await readFile(drawingTarget, 'utf8'));
    assert.equal(scene.source, 'Quillmark');
    assert.deepEqual(scene.elements.map((element) => element.type), ['rectangle']);

    // The tab that shows the editor has the same name.
    await click(program, 'the submit button', "//button[@type='submit' and normalize-space(.)='Create Design']");
    await untilPath(program, '/items/design');
    await untilListed(program, 'Flow: main');
    const [item] = await listDesigns(program);
    assert.equal(item.title, 'Flow: main');
    assert.equal(JSON.parse(item.content).elements.length, 1);
    const created = await itemWithFile(program, item.id);
    assert.equal(created.file.originalName, 'Flow__main.excalidraw');

    const dialogs = await program.shownDialogs();
    assert.equal(dialogs.length, 2, JSON.stringify(dialogs));
    assert.match(JSON.stringify(dialogs[0]), /design-\d{4}-\d\d-\d\dT\d\d-\d\d-\d\d-\d{3}Z\.png/);
    assert.match(JSON.stringify(dialogs[1]), /Save Excalidraw Design/);
    assert.match(JSON.stringify(dialogs[1]), /Flow__main\.excalidraw/);
    assert.deepEqual(await program.execute('return window.__refused;'), []);

    // Opened again, the details save without a new upload: the item keeps its one file.
    await navigate(program, `/items/design/${item.id}/edit`);
    await untilText(program, 'Previously uploaded file');
    await untilText(program, created.file.id);
    await typeInto(program, 'Description', 'The main flow');
    await clickButton(program, 'Update Design');
    await untilPath(program, '/items/design');
    await untilText(program, 'Design updated successfully!');
    const updated = await itemWithFile(program, item.id);
    assert.equal(updated.knowledgeItem.description, 'The main flow');
    assert.equal(updated.file.id, created.file.id);
    assert.deepEqual(await query(home.dataDir, 'SELECT id FROM files'), [[created.file.id]]);
    assert.equal((await program.shownDialogs()).length, 2, 'no dialog for the second save');

    await navigate(program, `/items/design/${item.id}/edit`);
    await untilToastsGone(program);
    await clickButton(program, 'Delete design');
    await untilText(program, 'This action cannot be undone.');
    await click(program, 'the confirmation', "//*[@role='alertdialog']//button[normalize-space(.)='Delete']");
    await untilPath(program, '/items/design');
    await untilListed(program, 'Flow: main', false);
    assert.equal(await invokeOk(program, 'get_knowledge_item', { userId: devUser.sub, id: item.id }), null);
    assert.deepEqual(await query(home.dataDir, `SELECT count(*) FROM knowledge_items WHERE id = '${item.id}'`), [[0]]);
  });
});
