import assert from 'node:assert/strict';
import { execFile } from 'node:child_process';
import { test } from 'node:test';
import { promisify } from 'node:util';

import { pressKey, until, withProgram } from './harness.mjs';

const run = promisify(execFile);

// The compiled-in update server is not reachable from the test machine, so the check
// fails, and says so in a real GTK dialog over the window; the call answers null once
// the dialog is closed.
test('the update check shows its outcome in a native dialog and replies null', async (t) => {
  await withProgram(t, {}, async (program) => {
    await program.execute(
      `window.__updateReply = null;
       window.__QUILLMARK_INTERNALS__.invoke('check_for_updates').then(
         (value) => (window.__updateReply = { ok: true, value }),
         (error) => (window.__updateReply = { ok: false, error }));`,
    );
    const title = 'Update Check Failed';
    // The check first gives up on the unreachable server: a longer wait than most.
    await until(
      'the dialog',
      async () => (await program.nativeWindows()).some((window) => window.title === title),
      60000,
    );
    assert.equal(await program.execute('return window.__updateReply;'), null, 'still open');

    // Press OK the way a user would: focus the dialog and hit Return.
    const { stdout } = await run('xdotool', ['search', '--name', `^${title}$`]);
    const dialog = stdout.trim().split('\n')[0];
    await pressKey(dialog, 'Return');

    const reply = await until('the reply', () => program.execute('return window.__updateReply;'), 60000);
    assert.deepEqual(reply, { ok: true, value: null });
    assert.ok(!(await program.nativeWindows()).some((window) => window.title === title));
  });
});
