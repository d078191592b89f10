import assert from 'node:assert/strict';
import { test } from 'node:test';

import { until, withProgram } from './harness.mjs';
import { CONTROL, pageText, pressChord } from './page.mjs';

test('a first start shows the login page', async (t) => {
  await withProgram(t, {}, async (program) => {
    await until('the login page', async () => (await pageText(program)).includes('Sign in securely'));
    const page = await pageText(program);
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
    await until('the login page', async () => (await pageText(program)).includes('Sign in securely'));
    await pressChord(program, CONTROL, 'k');
    await until('the palette', () =>
      program.execute("return !!document.querySelector('[cmdk-input]');"),
    );
    const page = await pageText(program);
    assert.ok(page.includes('Create New'), page);
    assert.ok(page.includes('Ctrl+Shift+C'), page);
  });
});
