// Drives the real program through WebKitWebDriver: a fresh temporary home per program,
// scripted dialogs when asked, and small helpers for the page bridge, screenshots, the
// window as X sees it, standard output and the log file.

import { spawn, execFile } from 'node:child_process';
import { mkdtemp, mkdir, readFile, readdir, readlink, rm, writeFile } from 'node:fs/promises';
import { createServer } from 'node:net';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { promisify } from 'node:util';

const run = promisify(execFile);

export const programPath =
  process.env.QUILLMARK_PROGRAM ?? path.resolve(import.meta.dirname, '../../build/quillmark');
const artifactDir = process.env.QUILLMARK_E2E_ARTIFACTS ?? path.join(tmpdir(), 'quillmark-e2e');

// A port free when asked for, for a process that must be told its port before it starts (a
// configuration that names it): another process may take it before that one binds it, so
// the caller tries again with another when the bind fails. A server that can bind port 0
// and be found by listeningPort is the better way.
export function freePort() {
  return new Promise((resolve, reject) => {
    const server = createServer();
    server.unref();
    server.on('error', reject);
    server.listen(0, '127.0.0.1', () => {
      const { port } = server.address();
      server.close(() => resolve(port));
    });
  });
}

// What process `pid` has open: a path, or "socket:[inode]" and the like (none once it ended).
export async function openFiles(pid) {
  const fds = await readdir(`/proc/${pid}/fd`).catch(() => []);
  return Promise.all(fds.map((fd) => readlink(`/proc/${pid}/fd/${fd}`).catch(() => '')));
}

// The loopback TCP port process `pid` listens on, once it does, else undefined: read from
// its open sockets, so a server told to bind port 0 (which says nothing of the port it
// got) is found on it, and no port was picked for it that another process could take.
export async function listeningPort(pid) {
  const sockets = new Set(
    (await openFiles(pid)).map((target) => target.match(/^socket:\[(\d+)\]$/)?.[1]).filter(Boolean),
  );
  for (const table of ['tcp', 'tcp6']) {
    const text = await readFile(`/proc/${pid}/net/${table}`, 'utf8').catch(() => '');
    for (const line of text.split('\n').slice(1)) {
      // sl local_address rem_address st ... inode: "0A" is LISTEN, the port is hexadecimal.
      const fields = line.trim().split(/\s+/);
      if (fields[3] === '0A' && sockets.has(fields[9])) return parseInt(fields[1].split(':')[1], 16);
    }
  }
  return undefined;
}

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// The web view's helper processes may still write into a home for a moment after the
// program was killed: removal tries again while the folder is not yet empty.
export const removeHome = (home) =>
  rm(home, { recursive: true, force: true, maxRetries: 10, retryDelay: 100 });

/** Polls `check` until it gives a truthy value, which it returns; a throw counts as not yet. */
export async function until(what, check, timeoutMs = 30000) {
  const end = Date.now() + timeoutMs;
  let last;
  while (Date.now() < end) {
    try {
      last = await check();
      if (last) return last;
    } catch (error) {
      last = error.message;
    }
    await sleep(100);
  }
  throw new Error(`timed out waiting for ${what} (last: ${JSON.stringify(last)})`);
}

// Navigation decisions are taken in order: once a refusal asked for after an action is in
// the log, the action has been decided.
export async function decided(program, tag) {
  const address = `ftp://example.invalid/${tag}`;
  await program.execute('location.href = arguments[0]', [address]);
  await until('the refusal after ' + tag, async () =>
    (await program.log()).includes(`Refused to navigate to ${address}`),
  );
}

// The environment of a program with its own home: every XDG location inside it.
export function isolatedEnv(home, extra) {
  const env = { ...process.env, HOME: home };
  for (const name of Object.keys(env)) {
    if (name.startsWith('XDG_') || name.startsWith('QUILLMARK_')) delete env[name];
  }
  env.XDG_RUNTIME_DIR = path.join(home, 'run');
  return { ...env, ...extra };
}

export class Program {
  // `home`: start in this home (kept after stop, so a later start finds what this run
  // left) instead of a fresh one. `binary`: another build of the program.
  static async start({ dialogAnswers, env = {}, home: givenHome, binary = programPath } = {}) {
    const home = givenHome ?? (await mkdtemp(path.join(tmpdir(), 'quillmark-home-')));
    await mkdir(path.join(home, 'run'), { recursive: true, mode: 0o700 });
    const extra = { ...env };
    let dialogDir;
    if (dialogAnswers) {
      dialogDir = path.join(home, 'dialogs');
      await mkdir(dialogDir);
      await writeFile(path.join(dialogDir, 'answers'), dialogAnswers.map((a) => `${a}\n`).join(''));
      extra.QUILLMARK_TEST_DIALOGS = dialogDir;
    }
    const program = new Program(home, dialogDir);
    program.keepHome = !!givenHome;
    // On a loaded machine the driver now and then never gets its session to the program
    // it started; a second driver does.
    for (let attempt = 1; ; attempt++) {
      try {
        await program.#startDriver(isolatedEnv(home, extra), binary);
        return program;
      } catch (error) {
        await program.#stopDriver();
        if (attempt === 2) {
          error.message += `\n--- driver output ---\n${program.output.slice(-4000)}`;
          throw error;
        }
        program.output += `\n--- session attempt ${attempt} failed: ${error.message} ---\n`;
      }
    }
  }

  constructor(home, dialogDir) {
    this.home = home;
    this.dialogDir = dialogDir;
    this.output = '';
  }

  get dataDir() {
    return path.join(this.home, '.local/share/com.quillmark.app');
  }

  async #startDriver(env, binary) {
    // The driver binds a port of the system's choice on 127.0.0.1 and ::1.
    this.driver = spawn('WebKitWebDriver', ['--port=0'], {
      env,
      stdio: ['ignore', 'pipe', 'pipe'],
    });
    this.driver.stdout.on('data', (chunk) => (this.output += chunk));
    this.driver.stderr.on('data', (chunk) => (this.output += chunk));
    this.exited = new Promise((resolve) => this.driver.on('exit', resolve));
    this.port = await until('WebKitWebDriver to listen', () => listeningPort(this.driver.pid), 10000);
    this.base = `http://127.0.0.1:${this.port}`;
    await until('WebKitWebDriver', async () => (await fetch(`${this.base}/status`)).ok, 10000);
    const session = await this.#request('POST', '/session', 60000, {
      capabilities: {
        alwaysMatch: {
          'webkitgtk:browserOptions': { binary, args: ['--automation'] },
        },
      },
    });
    this.session = session.sessionId;
  }

  // `timeoutMs` bounds a request that would otherwise hang the test until its time limit.
  async #request(method, route, timeoutMs, body) {
    const response = await fetch(`${this.base}${route}`, {
      method,
      headers: body ? { 'content-type': 'application/json' } : {},
      body: body ? JSON.stringify(body) : undefined,
      signal: timeoutMs ? AbortSignal.timeout(timeoutMs) : undefined,
    });
    const reply = await response.json();
    if (!response.ok) {
      const { error, message } = reply.value ?? {};
      throw new Error(`WebDriver ${method} ${route}: ${error}: ${message}`);
    }
    return reply.value;
  }

  command(method, route, body) {
    return this.#request(method, `/session/${this.session}${route}`, 0, body);
  }

  // Runs `script` (the body of an async function; `done` is its last argument) in the page.
  executeAsync(script, args = []) {
    return this.command('POST', '/execute/async', { script, args });
  }

  execute(script, args = []) {
    return this.command('POST', '/execute/sync', { script, args });
  }

  // { ok: true, value } or { ok: false, error } as the page's invoke settled.
  invoke(cmd, args, options) {
    return this.executeAsync(
      `const [cmd, args, options, done] = arguments;
       window.__QUILLMARK_INTERNALS__.invoke(cmd, args ?? undefined, options ?? undefined).then(
         (value) => done({ ok: true, value }),
         (error) => done({ ok: false, error, type: typeof error }));`,
      [cmd, args ?? null, options ?? null],
    );
  }

  // The app:// answer for `url` as the page's fetch sees it.
  fetchFromPage(url) {
    return this.executeAsync(
      `const [url, done] = arguments;
       fetch(url).then(async (r) => done({ status: r.status,
           headers: Object.fromEntries(r.headers.entries()), text: await r.text() }),
         (e) => done({ error: String(e) }));`,
      [url],
    );
  }

  async waitForPage() {
    await until('the application page', () =>
      this.execute(
        `return document.readyState === 'complete' && location.href.startsWith('app://localhost/')
           && !!window.__QUILLMARK_INTERNALS__;`,
      ),
    );
  }

  async screenshot(name) {
    const png = await this.command('GET', '/screenshot');
    await mkdir(artifactDir, { recursive: true });
    const file = path.join(artifactDir, `${name}.png`);
    await writeFile(file, Buffer.from(png, 'base64'));
    return file;
  }

  // The program's top-level windows as the X server knows them: title and size.
  nativeWindows() {
    return nativeWindows();
  }

  async log() {
    return readFile(path.join(this.dataDir, 'logs/Quillmark.log'), 'utf8').catch(() => '');
  }

  async shownDialogs() {
    const text = await readFile(path.join(this.dialogDir, 'shown.jsonl'), 'utf8').catch(() => '');
    return text.split('\n').filter(Boolean).map((line) => JSON.parse(line));
  }

  // The program the driver started, by process id (it outlives a killed driver).
  async programPids() {
    const { stdout } = await run('pgrep', ['-P', String(this.driver.pid)]).catch(() => ({
      stdout: '',
    }));
    return stdout.split('\n').filter(Boolean).map(Number);
  }

  async stop() {
    const pids = await this.programPids();
    try {
      if (this.session) await this.command('DELETE', '');
    } catch {
      // The program may already have ended.
    }
    await this.#stopDriver(pids);
    if (!this.keepHome) await removeHome(this.home);
  }

  // Ends the driver and the program it started.
  async #stopDriver(pids) {
    if (!this.driver) return;
    for (const pid of pids ?? (await this.programPids())) {
      try {
        process.kill(pid, 'SIGKILL');
      } catch {
        // Already gone.
      }
    }
    this.driver.kill('SIGKILL');
    await Promise.race([this.exited, sleep(5000)]);
    this.driver.stdout.destroy();
    this.driver.stderr.destroy();
  }
}

// Runs the program itself (no WebDriver) in a fresh home prepared by `prepare(home)`, or
// in the given `home` (kept, so a later run finds what this one left), with extra `env`
// (or `env(home)`); `whileRunning(child, home)` may act on its windows and output;
// `afterExit(home)` looks at what it left before the home is removed. Resolves with exit
// code, output and that look; a program still running after `timeoutMs` is killed.
export async function runDirect({
  prepare,
  env = {},
  whileRunning,
  afterExit,
  timeoutMs = 60000,
  home: givenHome,
} = {}) {
  const home = givenHome ?? (await mkdtemp(path.join(tmpdir(), 'quillmark-home-')));
  await mkdir(path.join(home, 'run'), { recursive: true, mode: 0o700 });
  try {
    if (prepare) await prepare(home);
    const child = spawn(programPath, [], {
      env: isolatedEnv(home, typeof env === 'function' ? env(home) : env),
      stdio: ['ignore', 'pipe', 'pipe'],
    });
    let stdout = '';
    let stderr = '';
    child.stdout.on('data', (chunk) => (stdout += chunk));
    child.stderr.on('data', (chunk) => (stderr += chunk));
    const exited = new Promise((resolve) => child.on('exit', (code, signal) => resolve({ code, signal })));
    const timer = setTimeout(() => child.kill('SIGKILL'), timeoutMs);
    try {
      if (whileRunning) await whileRunning(child, home);
      const { code, signal } = await exited;
      const inspected = afterExit ? await afterExit(home) : undefined;
      return { code, signal, stdout, stderr, inspected };
    } finally {
      clearTimeout(timer);
      child.kill('SIGKILL');
    }
  } finally {
    if (!givenHome) await removeHome(home);
  }
}

// The id of the first X window whose title is exactly `title`, once it exists.
// The program's top-level windows as the X server knows them: id, exact title and size.
export async function nativeWindows() {
  const { stdout } = await run('xwininfo', ['-root', '-tree']);
  const windows = [];
  for (const line of stdout.split('\n')) {
    const match = line.match(/^\s*(0x[0-9a-f]+) "([^"]*)": \(([^)]*)\)\s+(\d+)x(\d+)\+(-?\d+)\+(-?\d+)/);
    if (match && match[3].includes('quillmark')) {
      windows.push({ id: match[1], title: match[2], width: +match[4], height: +match[5] });
    }
  }
  return windows;
}

// The id of the program's window whose title is exactly `title`, once it exists.
export function waitForWindow(title, timeoutMs = 30000) {
  return until(
    `a window titled ${title}`,
    async () => (await nativeWindows()).find((w) => w.title === title)?.id,
    timeoutMs,
  );
}

// Gives the window the input focus once it is viewable: X refuses the focus to a window
// that is not mapped yet (BadMatch), and a dialog's window exists before it is mapped.
export async function focusWindow(windowId) {
  await until(`window ${windowId} to be viewable`, async () =>
    (await run('xwininfo', ['-id', windowId])).stdout.includes('Map State: IsViewable'),
  );
  await run('xdotool', ['windowfocus', '--sync', windowId]);
}

// A real key press (XTEST) into the window, after giving it the input focus.
export async function pressKey(windowId, key) {
  await focusWindow(windowId);
  await run('xdotool', ['key', key]);
}

// Starts a program for the test, hands it over, and always stops it; a failing test
// leaves a screenshot in the artifact folder.
export async function withProgram(t, options, body) {
  const program = await Program.start(options);
  try {
    await program.waitForPage();
    await body(program);
  } catch (error) {
    await program.screenshot(t.name.replace(/\W+/g, '_')).catch(() => {});
    error.message += `\n--- program output ---\n${program.output.slice(-4000)}`;
    throw error;
  } finally {
    await program.stop();
  }
}
