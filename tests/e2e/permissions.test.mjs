import assert from 'node:assert/strict';
import { mkdir, mkdtemp, readFile, symlink, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { test } from 'node:test';

import { decided, removeHome, until, withProgram } from './harness.mjs';
import { installRecordingHandler } from './recording_handler.mjs';

const refused = (name) => ({
  ok: false,
  error: `Command ${name} not allowed by ACL`,
  type: 'string',
});

test('file reads reach the data folder and nothing outside it', async (t) => {
  await withProgram(t, {}, async (program) => {
    const data = program.dataDir;
    const bashrc = path.join(program.home, '.bashrc');
    await writeFile(bashrc, 'export SECRET=1\n');
    await mkdir(path.join(data, 'files'), { recursive: true });
    await writeFile(path.join(data, 'files/note.md'), '# Notes ✓\n');
    await symlink(bashrc, path.join(data, 'files/bashrc-link'));
    await symlink(program.home, path.join(data, 'files/home-link'));
    await symlink(path.join(data, 'files/note.md'), path.join(data, 'files/note-link'));

    const note = [...Buffer.from('# Notes ✓\n')];
    const cases = [
      [path.join(data, 'files/note.md'), note],
      [path.join(data, 'files/../files/note.md'), note],
      [path.join(data, 'files/note-link'), note],
      [bashrc, null],
      [`${data}/../../../.bashrc`, null],
      [path.join(data, 'files/bashrc-link'), null],
      [path.join(data, 'files/home-link/.bashrc'), null],
      // A missing folder folded away must not hide the link behind it.
      [`${data}/missing/../files/bashrc-link`, null],
      [`${data}/missing/../files/home-link/.bashrc`, null],
      ['files/note.md', null],
      // Refused whole, not cut at the NUL.
      [`${data}/files/note.md\u0000/../../../.bashrc`, null],
    ];
    for (const [file, bytes] of cases) {
      const reply = await program.executeAsync(
        `const [file, done] = arguments;
         window.__QUILLMARK_INTERNALS__.invoke('plugin:fs|read_text_file', { path: file }).then(
           (value) => done({ bytes: Array.from(new Uint8Array(value)) }),
           (error) => done({ error }));`,
        [file],
      );
      assert.deepEqual(reply, bytes ? { bytes } : { error: `forbidden path: ${file}` }, file);
    }
    // The global object's helper decodes the same bytes as text.
    const text = await program.executeAsync(
      `const [file, done] = arguments;
       window.__QUILLMARK__.fs.readTextFile(file).then(done, (error) => done({ error }));`,
      [path.join(data, 'files/note.md')],
    );
    assert.equal(text, '# Notes ✓\n');
  });
});

test('external links go to the system opener and the window stays on its page', async (t) => {
  const home = await mkdtemp(path.join(tmpdir(), 'quillmark-home-'));
  t.after(() => removeHome(home));
  const opened = await installRecordingHandler(home, ['https', 'http', 'mailto']);
  await withProgram(t, { home }, async (program) => {
    await program.execute('window.__stayed = true;');
    const clicked = async (href, { target = '_blank', keys = [] } = {}) => {
      const id = `link-${Math.random().toString(36).slice(2)}`;
      await program.execute(
        `const [href, target, id] = arguments;
         const link = document.createElement('a');
         Object.assign(link, { href, id, textContent: href });
         if (target) link.target = target;
         link.style = 'position:fixed;top:0;left:0;z-index:2147483647;background:#fff;padding:8px';
         document.body.append(link);`,
        [href, target, id],
      );
      const element = await program.command('POST', '/element', {
        using: 'css selector',
        value: `#${id}`,
      });
      const ref = Object.values(element)[0];
      if (keys.length === 0) {
        await program.command('POST', `/element/${ref}/click`, {});
      } else {
        const origin = { [Object.keys(element)[0]]: ref };
        await program.command('POST', '/actions', {
          actions: [
            {
              type: 'key',
              id: 'keyboard',
              actions: [
                ...keys.map((value) => ({ type: 'keyDown', value })),
                { type: 'pause', duration: 0 },
                { type: 'pause', duration: 0 },
                { type: 'pause', duration: 0 },
                ...keys.map((value) => ({ type: 'keyUp', value })),
              ],
            },
            {
              type: 'pointer',
              id: 'mouse',
              parameters: { pointerType: 'mouse' },
              actions: [
                { type: 'pause', duration: 0 },
                { type: 'pointerMove', origin, x: 0, y: 0 },
                { type: 'pointerDown', button: 0 },
                { type: 'pointerUp', button: 0 },
              ],
            },
          ],
        });
        await program.command('DELETE', '/actions');
      }
      await program.execute('document.getElementById(arguments[0]).remove();', [id]);
    };

    const ctrl = '\uE009';
    const shift = '\uE008';
    const cases = [
      // [address, how it is clicked, handed to the opener]
      ['https://example.com/docs?q=1#top', {}, true],
      ['mailto:someone@example.com', {}, true],
      ['http://example.org/', { target: '', keys: [ctrl] }, true],
      ['https://example.net/shifted', { target: '', keys: [shift] }, true],
      // A plain click would navigate; the web view hands the address over instead.
      ['https://example.com/plain', { target: '' }, true],
      // The open pattern wants a word character right after the scheme.
      ['https://-x.example/', {}, false],
    ];
    for (const [href, how] of cases) await clicked(href, how);
    const expected = cases.filter(([, , open]) => open).map(([href]) => href);
    await until('the opener to record every link', async () =>
      (await opened()).length >= expected.length,
    );
    await decided(program, 'after-links');
    assert.deepEqual((await opened()).sort(), [...expected].sort());

    const where = await program.execute(
      "return { app: location.href.startsWith('app://localhost/'), stayed: !!window.__stayed };",
    );
    assert.deepEqual(where, { app: true, stayed: true });
    assert.equal((await program.command('GET', '/window/handles')).length, 1);
  });
});

test('alert and confirm become the native message dialogs', async (t) => {
  await withProgram(t, { dialogAnswers: ['ok', 'cancel', 'ok'] }, async (program) => {
    assert.equal(await program.execute('return window.alert("x");'), null);
    const answers = await program.executeAsync(
      `const done = arguments[0];
       (async () => [await window.confirm('Delete it?'), await window.confirm('Really?')])()
         .then(done, (error) => done({ error: String(error) }));`,
    );
    assert.deepEqual(answers, [false, true]);
    const shown = await until('the alert to be recorded', async () => {
      const dialogs = await program.shownDialogs();
      return dialogs.length === 3 && dialogs;
    });
    assert.deepEqual(
      shown.map(({ type, text, buttons }) => ({ type, text, buttons })),
      [
        { type: 'message', text: 'x', buttons: 'ok' },
        { type: 'message', text: 'Delete it?', buttons: 'ok_cancel' },
        { type: 'message', text: 'Really?', buttons: 'ok_cancel' },
      ],
    );
  });
});

test('the global API object keeps its plugin properties read-only', async (t) => {
  await withProgram(t, {}, async (program) => {
    const names = [
      'clipboardManager', 'dialog', 'fs', 'log', 'opener', 'shell', 'store', 'updater',
    ];
    const result = await program.execute(
      `const names = arguments[0];
       const api = window.__QUILLMARK__;
       const before = Object.fromEntries(names.map((n) => [n, api[n]]));
       const report = {};
       for (const name of names) {
         const original = api[name];
         api[name] = { hijacked: true };
         const deleted = delete api[name];
         let strictThrows = false;
         try { (function () { 'use strict'; api[name] = null; })(); } catch (e) {
           strictThrows = e instanceof TypeError;
         }
         const member = Object.keys(original)[0];
         const method = original[member];
         original[member] = () => 'hijacked';
         original.added = 1;
         report[name] = {
           type: typeof original,
           same: api[name] === before[name],
           deleted,
           strictThrows,
           memberKept: original[member] === method && typeof method === 'function',
           nothingAdded: !('added' in original),
         };
       }
       window.__QUILLMARK__ = null;
       delete window.__QUILLMARK__;
       report.objectKept = window.__QUILLMARK__ === api;
       return report;`,
      [names],
    );
    const intact = {
      type: 'object',
      same: true,
      deleted: false,
      strictThrows: true,
      memberKept: true,
      nothingAdded: true,
    };
    assert.deepEqual(result, {
      ...Object.fromEntries(names.map((name) => [name, intact])),
      objectKept: true,
    });
  });
});

test('the gate refuses commands outside the permission set, from the page', async (t) => {
  await withProgram(t, {}, async (program) => {
    const cases = [
      ['plugin:clipboard-manager|read_text', {}],
      ['plugin:window|close', {}],
      ['plugin:window|set_title', { value: 'Hijacked' }],
      ['plugin:oauth|start', {}],
    ];
    for (const [name, args] of cases) {
      assert.deepEqual(await program.invoke(name, args), refused(name), name);
    }
    // Granted neighbours still work; once one has answered, every call before it is done,
    // and the refused close and retitle did nothing.
    assert.deepEqual(await program.invoke('plugin:app|name', {}), { ok: true, value: 'Quillmark' });
    const titles = (await program.nativeWindows()).map((w) => w.title);
    assert.ok(titles.includes('Quillmark'), JSON.stringify(titles));
    assert.ok(!titles.includes('Hijacked'));
  });
});
