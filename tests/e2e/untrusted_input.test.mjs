import assert from 'node:assert/strict';
import { mkdir, mkdtemp, readFile, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { test } from 'node:test';

import { decided, removeHome, until, withProgram } from './harness.mjs';
import { installRecordingHandler } from './recording_handler.mjs';

// "café.txt" in Latin-1: a name that is not UTF-8.
const latin1Name = Buffer.from([0x63, 0x61, 0x66, 0xe9, 0x2e, 0x74, 0x78, 0x74]);
const joined = (folder, name) => Buffer.concat([Buffer.from(`${folder}/`), name]);

const answered = { ok: true, value: 'Quillmark' };

// Each input of the page or the user once ended the program: a long address, a picked file
// or a listed name that is not UTF-8, an option of the wrong type. Each is answered, and the
// call after it is answered too.
test('what a page or a user sends is answered and the program goes on', async (t) => {
  const home = await mkdtemp(path.join(tmpdir(), 'quillmark-home-'));
  t.after(() => removeHome(home));
  const opened = await installRecordingHandler(home, ['https']);
  await withProgram(t, { home, dialogAnswers: [] }, async (program) => {
    // Both file dialogs are answered with the Latin-1 name.
    const picked = joined(home, latin1Name);
    await writeFile(picked, 'x');
    await writeFile(
      path.join(program.dialogDir, 'answers'),
      Buffer.concat([picked, Buffer.from('\n'), picked, Buffer.from('\n')]),
    );
    const folder = path.join(program.dataDir, 'files/mixed');
    await mkdir(folder, { recursive: true });
    await writeFile(joined(folder, latin1Name), 'x');
    await writeFile(path.join(folder, 'note.md'), '# Note\n');
    const written = path.join(program.dataDir, 'files/written.txt');
    await writeFile(written, 'before');

    const long = `https://example.com/${'a'.repeat(100_000)}`;
    const huge = `https://example.com/${'a'.repeat(2 << 20)}`;
    const pickRefused =
      "the chosen file's path is not UTF-8 text, so it cannot be handed to the page as it is: " +
      `${home}/caf\uFFFD.txt`;
    const argsRefused = (command, key, reason) =>
      `invalid args \`${key}\` for command \`${command}\`: ${reason}`;
    const writeWithOptions = (options) =>
      program.executeAsync(
        `const [file, options, done] = arguments;
         const headers = { path: encodeURIComponent(file), options };
         window.__QUILLMARK_INTERNALS__.invoke('plugin:fs|write_text_file',
             new TextEncoder().encode('after'), { headers })
           .then((value) => done({ ok: true, value }), (error) => done({ ok: false, error }));`,
        [written, options],
      );
    const locationTo = async (address, tag) => {
      await program.execute('location.href = arguments[0]', [address]);
      await decided(program, tag);
      return { ok: await program.execute("return location.href.startsWith('app://localhost/');") };
    };

    // [what is sent, how it is sent, what it must be answered]; null: answered either way
    // (an address of 2 MB is too long to hand to another program).
    const cases = [
      ['a long address to open', () => program.invoke('plugin:shell|open', { path: long }),
        { ok: true, value: null }],
      ['an address of 2 MB to open',
        () => program.invoke('plugin:shell|open', { path: huge }), null],
      ['the window sent to a long address', () => locationTo(long, 'long'), { ok: true }],
      ['the window sent to an address of 2 MB', () => locationTo(huge, 'huge'), { ok: true }],
      ['a picked file that is not UTF-8',
        () => program.invoke('plugin:dialog|open', { options: { title: 'Select Design File' } }),
        { ok: false, error: pickRefused, type: 'string' }],
      ['a file to save that is not UTF-8',
        () => program.invoke('plugin:dialog|save', { options: { title: 'Save Design' } }),
        { ok: false, error: pickRefused, type: 'string' }],
      ['a folder holding a name that is not UTF-8',
        async () => {
          const reply = await program.invoke('plugin:fs|read_dir', { path: folder });
          return reply.ok ? { ok: true, names: reply.value.map((e) => e.name).sort() } : reply;
        },
        { ok: true, names: ['caf\uFFFD.txt', 'note.md'] }],
      ['a directory option that is not a boolean',
        () => program.invoke('plugin:dialog|open', { options: { directory: 'yes' } }),
        { ok: false, error: argsRefused('plugin:dialog|open', 'options',
          'invalid type: string "yes", expected a boolean'), type: 'string' }],
      ['a filter that is not one',
        () => program.invoke('plugin:dialog|open', { options: { filters: [1] } }),
        { ok: false, error: argsRefused('plugin:dialog|open', 'options',
          'invalid type: integer `1`, expected struct DialogFilter'), type: 'string' }],
      ['an append option that is not a boolean',
        () => writeWithOptions('{"append":"yes"}'),
        { ok: false, error: argsRefused('plugin:fs|write_text_file', 'options',
          'invalid type: string "yes", expected a boolean') }],
    ];
    for (const [what, send, expected] of cases) {
      const reply = await send();
      if (expected) {
        assert.deepEqual(reply, expected, what);
      } else {
        const shown = JSON.stringify(reply).slice(0, 300);
        assert.ok(reply.ok === true || typeof reply.error === 'string', `${what}: ${shown}`);
      }
      assert.deepEqual(await program.invoke('plugin:app|name', {}), answered, `after ${what}`);
    }

    // The long address reached the system opener twice; the refused write wrote nothing and
    // the refused picks showed their dialogs once each.
    await until('the opener to record the long address', async () =>
      (await opened()).filter((address) => address === long).length === 2,
    );
    assert.equal(await readFile(written, 'utf8'), 'before');
    assert.deepEqual((await program.shownDialogs()).map((d) => d.type), ['open', 'save']);
    assert.doesNotMatch(program.output, /terminate called|Segmentation fault/);
  });
});
