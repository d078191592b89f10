import assert from 'node:assert/strict';
import { test } from 'node:test';

import { withProgram } from './harness.mjs';

const text = (program) => program.execute('return document.body.innerText;');

async function until(what, check, timeoutMs = 20000) {
  const end = Date.now() + timeoutMs;
  while (Date.now() < end) {
    if (await check()) return;
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
  throw new Error(`timed out waiting for ${what}`);
}

test('a first start shows the login page', async (t) => {
  await withProgram(t, {}, async (program) => {
    await until('the login page', async () => (await text(program)).includes('Sign in securely'));
    const page = await text(program);
    for (const line of [
      'Quillmark',
      'Your developer knowledge management platform',
      'Welcome Back',
      "What's waiting for you",
    ]) {
      assert.ok(page.includes(line), `${line} in ${page}`);
    }
    assert.equal(await program.execute('return location.pathname;'), '/login');
    assert.equal(await program.execute("return document.documentElement.classList.contains('dark');"), true);
    await program.screenshot('login-page');
  });
});

test('Ctrl+K opens the command palette, also on the login page', async (t) => {
  await withProgram(t, {}, async (program) => {
    await until('the login page', async () => (await text(program)).includes('Sign in securely'));
    await program.command('POST', '/actions', {
      actions: [
        {
          type: 'key',
          id: 'keyboard',
          actions: [
            { type: 'keyDown', value: '\uE009' },
            { type: 'keyDown', value: 'k' },
            { type: 'keyUp', value: 'k' },
            { type: 'keyUp', value: '\uE009' },
          ],
        },
      ],
    });
    await until('the palette', () =>
      program.execute("return !!document.querySelector('[cmdk-input]');"),
    );
    const page = await text(program);
    assert.ok(page.includes('Create New'), page);
    assert.ok(page.includes('Ctrl+Shift+C'), page);
  });
});
