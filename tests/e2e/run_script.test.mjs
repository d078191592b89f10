// scripts/run.sh with the development sign-in service, from a copy of the script beside
// the real program and service (the set-up step stands still): a second run while the
// first runs says plainly that it uses the running service, and a kill of the script ends
// both the program and the service it started.
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { copyFile, mkdir, mkdtemp, readFile, rm, symlink, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { test } from 'node:test';

import { freePort, isolatedEnv, programPath, removeHome, until } from './harness.mjs';

const scripts = path.resolve(import.meta.dirname, '../../scripts');

// A checkout as run.sh sees it, whose interface signs in at localhost:`port`.
async function checkout(port) {
  const root = await mkdtemp(path.join(tmpdir(), 'quillmark-run-'));
  await mkdir(path.join(root, 'scripts'));
  await mkdir(path.join(root, 'build/interface'), { recursive: true });
  await copyFile(path.join(scripts, 'run.sh'), path.join(root, 'scripts/run.sh'));
  await writeFile(path.join(root, 'scripts/setup.sh'), '#!/bin/sh\nexit 0\n', { mode: 0o755 });
  await symlink(programPath, path.join(root, 'build/quillmark'));
  const service = path.join(path.dirname(programPath), 'quillmark-dev-signin');
  await symlink(service, path.join(root, 'build/quillmark-dev-signin'));
  await writeFile(
    path.join(root, 'build/interface/build-values.json'),
    JSON.stringify({ VITE_AUTH0_DOMAIN: `localhost:${port}`, VITE_AUTH0_CLIENT_ID: 'run-test' }),
  );
  return root;
}

function runScript(root, env) {
  const child = spawn('bash', [path.join(root, 'scripts/run.sh')], {
    env,
    stdio: ['ignore', 'pipe', 'pipe'],
  });
  child.output = '';
  child.stdout.on('data', (chunk) => (child.output += chunk));
  child.stderr.on('data', (chunk) => (child.output += chunk));
  child.ended = new Promise((resolve) => child.on('exit', (code, signal) => resolve({ code, signal })));
  return child;
}

// A process that has ended, reaped or not, is gone.
async function alive(pid) {
  const stat = await readFile(`/proc/${pid}/stat`, 'utf8').catch(() => '');
  return stat !== '' && stat.slice(stat.lastIndexOf(')') + 2)[0] !== 'Z';
}

async function children(pid) {
  const found = await readFile(`/proc/${pid}/task/${pid}/children`, 'utf8').catch(() => '');
  const out = [];
  for (const child of found.split(' ').filter(Boolean).map(Number)) {
    // The program names its main thread, so the command line tells it.
    const command = (await readFile(`/proc/${child}/cmdline`, 'utf8').catch(() => '')).split('\0')[0];
    out.push({ pid: child, name: path.basename(command) });
  }
  return out;
}

test('a second run uses the running service, and a kill of the script ends program and service', async (t) => {
  const home = await mkdtemp(path.join(tmpdir(), 'quillmark-home-'));
  await mkdir(path.join(home, 'run'), { mode: 0o700 });
  const env = isolatedEnv(home, {});
  const started = [];
  t.after(async () => {
    for (const pid of started) {
      try {
        process.kill(pid, 'SIGKILL');
      } catch {
        // Already gone.
      }
    }
    await removeHome(home);
  });

  // The port is free when asked for; should another process take it before the service
  // binds it, the next try takes another.
  let first;
  let port;
  let root;
  for (let attempt = 1; !first; attempt++) {
    port = await freePort();
    root = await checkout(port);
    t.after(() => rm(root, { recursive: true, force: true }));
    const run = runScript(root, env);
    started.push(run.pid);
    const outcome = await Promise.race([
      until('the service and the program', () =>
        run.output.includes('Run the program with CURL_CA_BUNDLE') && run.output.includes('Database path: '),
      60000).then(() => 'up'),
      run.ended.then(() => 'ended'),
    ]);
    if (outcome === 'up') first = run;
    else assert.ok(attempt < 3, run.output);
  }
  const processes = await children(first.pid);
  started.push(...processes.map((p) => p.pid));
  const program = processes.find((p) => p.name === 'quillmark');
  const service = processes.find((p) => p.name === 'quillmark-dev-signin');
  assert.ok(program && service, JSON.stringify(processes));

  const second = runScript(root, env);
  started.push(second.pid);
  const { code } = await second.ended;
  assert.equal(code, 0, second.output);
  assert.match(second.output, new RegExp(`^The development sign-in service already runs on localhost:${port}; this run uses it\\.$`, 'm'));
  assert.doesNotMatch(second.output, /cannot listen|did not start/);

  process.kill(first.pid, 'SIGTERM');
  await first.ended;
  await until('the program and the service to end', async () =>
    !(await alive(program.pid)) && !(await alive(service.pid)),
  );
});
