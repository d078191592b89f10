import assert from 'node:assert/strict';
import { execFile } from 'node:child_process';
import path from 'node:path';
import { test } from 'node:test';
import { promisify } from 'node:util';

import { focusWindow, pressKey, until, waitForWindow, withProgram } from './harness.mjs';

const run = promisify(execFile);

// Starts a call in the page and leaves its outcome in window.__outcome.
const startCall = (program, cmd, args) =>
  program.execute(
    `const [cmd, args] = arguments;
     window.__outcome = null;
     window.__QUILLMARK_INTERNALS__.invoke(cmd, args).then(
       (value) => (window.__outcome = { value }), (error) => (window.__outcome = { error }));`,
    [cmd, args],
  );

const outcome = (program) =>
  until('the call to settle', () => program.execute('return window.__outcome;'));

// Real GTK dialogs, asked for by tasks on worker threads and answered with the keyboard.
test('GTK message and save dialogs answer the task that asked', async (t) => {
  await withProgram(t, {}, async (program) => {
    // OK is the default button: Return accepts, Escape cancels.
    for (const [key, accepted] of [['Escape', false], ['Return', true]]) {
      await t.test(`OK/Cancel answered with ${key}`, async () => {
        await startCall(program, 'plugin:dialog|confirm', { title: 'Delete Item', message: 'Sure?' });
        const dialog = await waitForWindow('Delete Item');
        assert.equal(await program.execute('return window.__outcome;'), null, 'waits for the user');
        await pressKey(dialog, key);
        assert.deepEqual(await outcome(program), { value: accepted });
      });
    }

    await t.test('save: a typed path comes back', async () => {
      const target = path.join(program.home, 'drawing.excalidraw');
      await startCall(program, 'plugin:dialog|save', {
        options: { title: 'Save Excalidraw Design', defaultPath: 'design.excalidraw' },
      });
      const dialog = await waitForWindow('Save Excalidraw Design');
      await focusWindow(dialog);
      await run('xdotool', ['key', 'ctrl+a']);
      await run('xdotool', ['type', '--delay', '5', target]);
      await pressKey(dialog, 'Return');
      assert.deepEqual(await outcome(program), { value: target });
    });
  });
});
