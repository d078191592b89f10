// The database start-up of the real program, run directly (the failing start ends before
// any window exists, so there is no web view to drive): a fresh home gets its database,
// and a database written by a newer schema stops the program with the "Database Error"
// dialog and exit code 101, leaving the file as it was.

import assert from 'node:assert/strict';
import { mkdir, mkdtemp, open, readFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { test } from 'node:test';

import { removeHome, runDirect } from './harness.mjs';

// Runs the program in `home`, with scripted dialogs in `dialogDir`, until it exits by itself
// or, given `record`, until that record has been written everywhere; then stops it.
function runProgram(home, dialogDir, record) {
  return runDirect({
    home,
    env: { QUILLMARK_TEST_DIALOGS: dialogDir },
    whileRunning: (child) =>
      record &&
      new Promise((resolve) => {
        let stdout = '';
        child.on('exit', resolve);
        child.stdout.on('data', (chunk) => {
          stdout += chunk;
          // Each record goes to standard output, the log file, then standard output again:
          // the second copy on standard output means the file has it too.
          if (stdout.split(record).length > 2) {
            child.kill('SIGTERM');
            resolve();
          }
        });
      }),
  });
}

// SQLite's file header: the user version is the big-endian integer at offset 60; bytes 18
// and 19 are 2 for WAL journaling.
async function header(file) {
  const bytes = await readFile(file);
  return { userVersion: bytes.readUInt32BE(60), wal: bytes[18] === 2 && bytes[19] === 2, bytes };
}

async function setUserVersion(file, version) {
  const handle = await open(file, 'r+');
  const value = Buffer.alloc(4);
  value.writeUInt32BE(version);
  await handle.write(value, 0, 4, 60);
  await handle.close();
}

test('a fresh home gets its database; a newer schema ends in the dialog and exit 101', async () => {
  const home = await mkdtemp(path.join(tmpdir(), 'quillmark-db-home-'));
  try {
    const dialogDir = path.join(home, 'dialogs');
    await mkdir(dialogDir);
    const dataDir = path.join(home, '.local/share/com.quillmark.app');
    const file = path.join(dataDir, 'quillmark.sqlite');

    const done = 'Database initialization completed successfully';
    const first = await runProgram(home, dialogDir, done);
    const lines = first.stdout.split('\n');
    const pathLine = lines.indexOf(`Database path: ${file}`);
    const versionLine = lines.findIndex((l) =>
      l.startsWith('Successfully connected to SQLite version: 3.'),
    );
    assert.ok(pathLine >= 0 && versionLine > pathLine, first.stdout);
    const log = await readFile(path.join(dataDir, 'logs/Quillmark.log'), 'utf8');
    assert.match(log, /\[db::connection\]\[INFO\] Database initialization completed successfully/);
    const fresh = await header(file);
    assert.equal(fresh.userVersion, 1);
    assert.ok(fresh.wal);

    await setUserVersion(file, 2);
    const before = (await header(file)).bytes;
    const second = await runProgram(home, dialogDir);
    assert.equal(second.code, 101, second.stderr);
    const message =
      'Database schema version 2 is newer than the newest version this program knows (1)';
    assert.ok(
      second.stderr.includes(`Cannot continue without database: ${message}\n`),
      second.stderr,
    );
    const shown = (await readFile(path.join(dialogDir, 'shown.jsonl'), 'utf8'))
      .split('\n')
      .filter(Boolean)
      .map((line) => JSON.parse(line));
    assert.deepEqual(shown, [
      {
        type: 'message',
        title: 'Database Error',
        text: `Failed to initialize database: ${message}`,
        kind: 'info',
        buttons: 'ok',
      },
    ]);
    assert.deepEqual((await header(file)).bytes, before);
  } finally {
    await removeHome(home);
  }
});
