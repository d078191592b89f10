import assert from 'node:assert/strict';
import { readFile, stat, writeFile } from 'node:fs/promises';
import path from 'node:path';
import { test } from 'node:test';

import { decided, until, withProgram } from './harness.mjs';

// Starts a page download of `text` named `name`, as an export does.
const startDownload = (program, text, name) =>
  program.execute(
    `const [text, name] = arguments;
     const link = document.createElement('a');
     link.href = URL.createObjectURL(new Blob([text]));
     link.download = name;
     document.body.append(link);
     link.click();`,
    [text, name],
  );

test('a page download asks where to save, proposing its own name', async (t) => {
  await withProgram(t, { dialogAnswers: ['cancel', 'cancel'] }, async (program) => {
    const target = path.join(program.home, 'saved.excalidraw');
    // Cancelled: nothing is written.
    await startDownload(program, 'first', 'design.excalidraw');
    await until('the first dialog', async () => (await program.shownDialogs()).length === 1);
    const [shown] = await program.shownDialogs();
    assert.deepEqual(
      { type: shown.type, title: shown.title, defaultPath: shown.defaultPath },
      { type: 'save', title: 'Save File', defaultPath: 'design.excalidraw' },
    );
    // The dialogs come one after the other: once the second is shown, the first download
    // has been cancelled.
    await startDownload(program, 'second', 'other.excalidraw');
    await until('the second dialog', async () => (await program.shownDialogs()).length === 2);
    await assert.rejects(stat(target));
  });
  await withProgram(t, { dialogAnswers: [] }, async (program) => {
    const target = path.join(program.home, 'saved.excalidraw');
    await writeFile(path.join(program.dialogDir, 'answers'), `${target}\n`);
    await startDownload(program, '{"type":"excalidraw"}', '../../escape.excalidraw');
    await until('the saved file', async () => (await readFile(target, 'utf8').catch(() => '')) !== '');
    assert.equal(await readFile(target, 'utf8'), '{"type":"excalidraw"}');
    const [shown] = await program.shownDialogs();
    assert.equal(shown.defaultPath, 'escape.excalidraw', 'only the name is proposed');
  });
});

test('the web view never leaves the application and opens no window', async (t) => {
  await withProgram(t, {}, async (program) => {
    // A marker that any navigation of the document would lose (the interface's own route
    // changes keep it).
    await program.execute('window.__stayed = true;');
    const addresses = ['ftp://example.invalid/', 'file:///etc/hostname', 'app://other/'];
    for (const [i, address] of addresses.entries()) {
      await program.execute('location.href = arguments[0]', [address]);
      await decided(program, `after-${i}`);
      const where = await program.execute(
        "return { app: location.href.startsWith('app://localhost/'), stayed: !!window.__stayed };",
      );
      assert.deepEqual(where, { app: true, stayed: true }, address);
    }
    await program.execute("window.open('app://localhost/', '_blank')");
    await decided(program, 'after-open');
    assert.equal((await program.command('GET', '/window/handles')).length, 1);
    assert.equal((await program.nativeWindows()).filter((w) => w.title === 'Quillmark').length, 1);
  });
});

test('page script cannot lead the window to a document of its own', async (t) => {
  await withProgram(t, {}, async (program) => {
    await program.execute('window.__stayed = true;');
    const blob = await program.execute(
      "return URL.createObjectURL(new Blob(['<p>elsewhere</p>'], { type: 'text/html' }));",
    );
    const followLink = `const link = document.createElement('a');
       link.href = arguments[0];
       link.target = '_top';
       document.body.append(link);
       link.click();`;
    // [how the page goes, the address]: each is refused in the log.
    const cases = [
      ['location.href = arguments[0]', 'about:blank'],
      ['location.replace(arguments[0])', 'about:blank'],
      ["window.open(arguments[0], '_self')", 'about:blank'],
      ['location.href = arguments[0]', 'about:srcdoc'],
      ['location.href = arguments[0]', blob],
      [followLink, blob],
      ['location.href = arguments[0]', 'data:text/html,<p>elsewhere</p>'],
    ];
    const stillHome = async (what) => {
      const where = await program.execute(
        `return { app: location.href.startsWith('app://localhost/'), stayed: !!window.__stayed,
                  shown: !document.body.innerText.includes('elsewhere') };`,
      );
      assert.deepEqual(where, { app: true, stayed: true, shown: true }, what);
      assert.deepEqual(await program.invoke('plugin:app|name', {}), { ok: true, value: 'Quillmark' }, what);
    };
    for (const [i, [script, address]] of cases.entries()) {
      const before = (await program.log()).split(`Refused to navigate to ${address}\n`).length;
      await program.execute(script, [address]);
      await until(`the refusal of ${address} (${i})`, async () =>
        (await program.log()).split(`Refused to navigate to ${address}\n`).length > before,
      );
      await stillHome(`${script} with ${address}`);
    }
    // A javascript: address runs in the page and navigates nowhere.
    await program.execute('location.href = arguments[0]', ['javascript:"<p>elsewhere</p>"']);
    await decided(program, 'after-javascript');
    await stillHome('javascript:');
  });
});
