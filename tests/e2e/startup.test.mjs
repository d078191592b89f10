import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { access, mkdir, mkdtemp, readdir, readFile, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { test } from 'node:test';

import { Program, pressKey, removeHome, runDirect, waitForWindow, withProgram } from './harness.mjs';

const dataDir = (home) => path.join(home, '.local/share/com.quillmark.app');

// Sends the window what a window manager would (x_client_messages.py): a close request, or
// a ping that resolves once the program has answered it.
function windowMessage(kind, window) {
  const tool = path.join(import.meta.dirname, 'x_client_messages.py');
  return new Promise((resolve, reject) =>
    spawn('python3', [tool, kind, window], { stdio: 'inherit' }).on('exit', (code) =>
      code === 0 ? resolve() : reject(new Error(`${kind} ${window}: ${code}`)),
    ),
  );
}

const exists = (file) => access(file).then(() => true, () => false);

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
        let stderr = '';
        child.stderr.on('data', (chunk) => (stderr += chunk));
        const dialog = await waitForWindow('Database Error');
        // The program answers a ping through the dialog's event loop: it is still running
        // the dialog, after the window came up, and has not gone on to stop.
        await windowMessage('ping', dialog);
        assert.equal(child.exitCode, null, 'the program waits for the answer');
        assert.doesNotMatch(stderr, /Cannot continue/, 'the program waits for the answer');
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

// Another process holds the database file locked for at most `seconds`, or until
// `release()`: start-up waits for it. Resolves once the lock is held; `at` resolves with the
// time the holder let go, by its own clock reading taken just before the unlock, so every
// answer that needed the database comes after it.
async function holdDatabaseLocked(database, seconds) {
  const holder = spawn(
    'python3',
    [
      '-c',
      `import select, sqlite3, sys, time
c = sqlite3.connect(sys.argv[1], isolation_level=None)
c.execute('BEGIN EXCLUSIVE')
print('locked', flush=True)
select.select([sys.stdin], [], [], float(sys.argv[2]))
print('released', time.time() * 1000, flush=True)
c.execute('COMMIT')`,
      database,
      String(seconds),
    ],
    { stdio: ['pipe', 'pipe', 'inherit'] },
  );
  let output = '';
  const lines = (pattern) =>
    new Promise((resolve) => {
      const look = () => {
        const match = output.match(pattern);
        if (match) resolve(match);
        else holder.stdout.once('data', (chunk) => ((output += chunk), look()));
      };
      look();
    });
  await lines(/^locked$/m);
  const at = lines(/^released (\S+)$/m).then((match) => Number(match[1]));
  // A holder that has let go by itself has closed its input.
  holder.stdin.on('error', () => {});
  return { holder, at, release: () => holder.stdin.write('release\n') };
}

// Each of the next two tests first needs start-up to reach its window while the database
// is still held, which a loaded machine may not manage within the time the holder may
// keep it: such a run says so and tries again.
const attempts = 3;

test('a close request during start-up is handled once start-up has finished', async (t) => {
  for (let attempt = 1; ; attempt++) {
    let released;
    let closeHandled;
    let checkedAt;
    let exitedAt;
    const result = await runDirect({
      prepare: async (home) => {
        await mkdir(dataDir(home), { recursive: true });
        // At most 4.5 s: start-up gives up on a database still locked after 5 s.
        released = await holdDatabaseLocked(path.join(dataDir(home), 'quillmark.sqlite'), 4.5);
      },
      whileRunning: async (child, home) => {
        child.on('exit', () => (exitedAt = Date.now()));
        const window = await waitForWindow('Quillmark');
        await windowMessage('close', window);
        // Its answer to a ping sent after the close request comes once the request has
        // been handled; a close that did not wait for start-up would have run its save.
        await windowMessage('ping', window);
        closeHandled = !(await exists(path.join(dataDir(home), 'preferences.json')));
        checkedAt = Date.now();
        released.release();
      },
      afterExit: async (home) => ({
        saved: await readFile(path.join(dataDir(home), 'preferences.json'), 'utf8').catch(() => ''),
      }),
    });
    const releasedAt = await released.at;
    if (checkedAt >= releasedAt && attempt < attempts) {
      t.diagnostic(`attempt ${attempt}: the database was let go before the close was handled`);
      continue;
    }
    assert.ok(checkedAt < releasedAt, 'the close request was handled during start-up');
    assert.ok(closeHandled, 'the close-time save waited for start-up to finish');
    assert.equal(result.code, 0, result.stderr);
    assert.ok(exitedAt >= releasedAt, 'the program ended only once start-up had finished');
    assert.notEqual(result.inspected.saved, '', 'the close-time save ran');
    return;
  }
});

test('a call made while the database is still starting is answered once it is ready', async (t) => {
  for (let attempt = 1; ; attempt++) {
    const home = await mkdtemp(path.join(tmpdir(), 'quillmark-home-'));
    const database = path.join(dataDir(home), 'quillmark.sqlite');
    await mkdir(dataDir(home), { recursive: true });
    const released = await holdDatabaseLocked(database, 4.5);
    const program = await Program.start({ home });
    try {
      await program.waitForPage();
      const askedAt = Date.now();
      await program.execute(
        `window.__reply = window.__QUILLMARK_INTERNALS__.invoke('get_projects', { userId: 'nobody' })
           .then((value) => ({ ok: true, value }), (error) => ({ ok: false, error }));`,
      );
      // The call is on its way and waits for the database; now let the database go.
      released.release();
      const reply = await program.executeAsync('window.__reply.then(arguments[0]);');
      const answeredAt = Date.now();
      assert.deepEqual(reply, { ok: true, value: [] });
      const releasedAt = await released.at;
      if (askedAt >= releasedAt && attempt < attempts) {
        t.diagnostic(`attempt ${attempt}: the page came after the database was let go`);
        continue;
      }
      assert.ok(askedAt < releasedAt, 'asked while the database was still starting');
      assert.ok(answeredAt >= releasedAt, 'answered only after the database was ready');
      return;
    } finally {
      await program.stop();
      released.holder.kill();
      await removeHome(home);
    }
  }
});

test("start-up removes the temporary files of saves killed in an earlier run", async (t) => {
  const home = await mkdtemp(path.join(tmpdir(), 'quillmark-home-'));
  t.after(() => removeHome(home));
  // A save killed before its rename leaves ".<file>.<writer's pid>.<salt>.tmp".
  const ended = await new Promise((resolve) => {
    const child = spawn('true');
    child.on('exit', () => resolve(child.pid));
  });
  const stale = [`.quillmark-auth.json.${ended}.11.tmp`, `.preferences.json.${ended}.12.tmp`];
  // One whose writer still runs may be a save under way.
  const kept = [`.auth.json.${process.pid}.13.tmp`, 'notes.tmp'];
  await mkdir(dataDir(home), { recursive: true });
  for (const name of [...stale, ...kept]) await writeFile(path.join(dataDir(home), name), '{"par');
  await withProgram(t, { home }, async (program) => {
    await program.waitForPage();
    const left = (await readdir(dataDir(home))).filter((name) => name.endsWith('.tmp'));
    assert.deepEqual(left.sort(), [...kept].sort());
  });
});
