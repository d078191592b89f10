// The desktop entry names the window's class as StartupWMClass, so a desktop matches the
// running window to the entry (its icon, its menu item): the real window's WM_CLASS.

import assert from 'node:assert/strict';
import { execFile } from 'node:child_process';
import { readFile } from 'node:fs/promises';
import path from 'node:path';
import { test } from 'node:test';
import { promisify } from 'node:util';

import { waitForWindow, withProgram } from './harness.mjs';

const run = promisify(execFile);
const entryTemplate = path.resolve(
  import.meta.dirname,
  '../../config/desktop/com.quillmark.app.desktop.in',
);

test("the window's class is the desktop entry's StartupWMClass", async (t) => {
  const entry = await readFile(entryTemplate, 'utf8');
  const startupClass = entry.match(/^StartupWMClass=(.*)$/m)?.[1];
  assert.ok(startupClass, 'the entry has a StartupWMClass');
  await withProgram(t, {}, async () => {
    const id = await waitForWindow('Quillmark');
    const { stdout } = await run('xprop', ['-id', id, 'WM_CLASS']);
    // WM_CLASS(STRING) = "instance", "class"
    const names = [...stdout.matchAll(/"([^"]*)"/g)].map((match) => match[1]);
    assert.equal(names.length, 2, stdout);
    assert.equal(names[1], startupClass, stdout);
  });
});
