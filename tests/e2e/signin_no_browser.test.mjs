// Sign-in on a desktop with no web browser (no handler for https addresses): the login page
// shows its failure text, and the log says why, with the desktop's own reason. Login binds
// the loopback ports 8000-8002, so CTest runs this file alone with the other sign-in tests.

import assert from 'node:assert/strict';
import { mkdir, mkdtemp, readdir, symlink } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { test } from 'node:test';

import { removeHome, until, withProgram } from './harness.mjs';
import { clickButton } from './page.mjs';
import { signinDomain } from './signin_env.mjs';

// A home whose desktop knows no application at all: the system's data folders without
// their applications/ (mime types, schemas and icons stay).
async function homeWithoutBrowser() {
  const home = await mkdtemp(path.join(tmpdir(), 'quillmark-home-'));
  const share = path.join(home, 'system-share');
  await mkdir(share);
  for (const entry of await readdir('/usr/share')) {
    if (entry !== 'applications') await symlink(path.join('/usr/share', entry), path.join(share, entry));
  }
  return { home, env: { XDG_DATA_DIRS: share }, remove: () => removeHome(home) };
}

test('with no web browser, signing in fails on the page and logs the desktop reason', async (t) => {
  const desktop = await homeWithoutBrowser();
  t.after(() => desktop.remove());
  await withProgram(t, { home: desktop.home, env: desktop.env }, async (program) => {
    await until('the login page', () =>
      program.execute("return document.body.innerText.includes('Sign in securely');"),
    );
    await clickButton(program, 'Sign in securely');
    await until('the failure text', () =>
      program.execute(
        "return document.body.innerText.includes('Authentication failed. Please try again.');",
      ),
    );

    const prefix = `[shell::opener][ERROR] Failed to open https://${signinDomain}/authorize: `;
    const record = await until('the logged failure', async () =>
      (await program.log()).split('\n').find((line) => line.includes(prefix)),
    );
    const reason = record.slice(record.indexOf(prefix) + prefix.length);
    assert.ok(reason.trim().length > 0, record);
    t.diagnostic(record);
    const onStdout = program.output.split('\n').filter((line) => line === record).length;
    assert.equal(onStdout, 2, 'the record on standard output');
  });
});
