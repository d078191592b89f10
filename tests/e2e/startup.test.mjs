import assert from 'node:assert/strict';
import { mkdir, readFile, writeFile } from 'node:fs/promises';
import path from 'node:path';
import { test } from 'node:test';

import { pressKey, runDirect, waitForWindow, withProgram } from './harness.mjs';

const dataDir = (home) => path.join(home, '.local/share/com.quillmark.app');

// A database file that is not one: start-up fails after the folder exists.
async function unreadableDatabase(home) {
  await mkdir(dataDir(home), { recursive: true });
  await writeFile(path.join(dataDir(home), 'quillmark.sqlite'), 'this is not a database'.repeat(100));
}

test('every record goes twice to standard output and once to the log file', async (t) => {
  await withProgram(t, {}, async (program) => {
    const log = await program.log();
    const records = log.split('\n').filter(Boolean);
    assert.ok(records.some((r) => r.endsWith('[INFO] Creating default preferences')), log);
    for (const record of records) {
      assert.match(record, /^\[\d{4}-\d\d-\d\d\]\[\d\d:\d\d:\d\d\]\[[\w:]+\]\[(ERROR|WARN|INFO|DEBUG|TRACE)\] /);
      const onStdout = program.output.split('\n').filter((line) => line === record).length;
      assert.equal(onStdout, 2, record);
    }
  });
});

test('a failed database start shows a blocking dialog, then stops with exit code 101', async (t) => {
  const cases = [
    { name: 'scripted dialog', env: (home) => ({ QUILLMARK_TEST_DIALOGS: path.join(home, 'dialogs') }) },
    {
      // The real GTK dialog, asked for by a worker while the setup hook holds the main
      // thread: the program waits until it is answered.
      name: 'GTK dialog',
      env: {},
      whileRunning: async (child) => {
        const dialog = await waitForWindow('Database Error');
        await new Promise((resolve) => setTimeout(resolve, 500));
        assert.equal(child.exitCode, null, 'the program waits for the answer');
        await pressKey(dialog, 'Return');
      },
    },
  ];
  for (const c of cases) {
    await t.test(c.name, async () => {
      const result = await runDirect({
        prepare: unreadableDatabase,
        env: c.env,
        whileRunning: c.whileRunning,
        afterExit: (home) => readFile(path.join(home, 'dialogs/shown.jsonl'), 'utf8').catch(() => ''),
      });
      assert.equal(result.code, 101, result.stderr);
      assert.match(result.stderr, /^Cannot continue without database: /m);
      if (result.inspected) {
        const [shown] = result.inspected.split('\n').filter(Boolean).map((l) => JSON.parse(l));
        assert.equal(shown.title, 'Database Error');
        assert.match(shown.text, /^Failed to initialize database: /);
      }
    });
  }
});
