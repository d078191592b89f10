// Start-up benchmark: how long build/quillmark takes from its start until the login page
// is laid out, and how much memory all its processes (the program and WebKit's web and
// network processes) hold then, beside WebKitGTK's MiniBrowser loading the same dist/
// over loopback HTTP up to the same point. See bench/README.md.
//
//   xvfb-run -a -s "-screen 0 1920x1080x24" node bench/startup/startup_bench.mjs [--runs N]
//       [--program build/quillmark] [--dist dist] [--minibrowser PATH]
//
// Both browsers are started the same way, by WebKitWebDriver in a fresh home each run, and
// "laid out" is the same check for both (layout, not first paint): the page's "Sign in
// securely" button exists and has been laid out with a size. The clock runs from the
// session request, which launches the browser, to the first poll that sees the button.

import { spawn } from 'node:child_process';
import { mkdir, mkdtemp, readFile, readdir, rm } from 'node:fs/promises';
import { createServer } from 'node:http';
import { cpus, tmpdir } from 'node:os';
import path from 'node:path';
import { parseArgs } from 'node:util';

import { listeningPort } from '../../tests/e2e/harness.mjs';

const root = path.resolve(import.meta.dirname, '../..');
const { values: options } = parseArgs({
  options: {
    runs: { type: 'string', default: '7' },
    program: { type: 'string', default: path.join(root, 'build/quillmark') },
    dist: { type: 'string', default: path.join(root, 'dist') },
    minibrowser: {
      type: 'string',
      default: '/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser',
    },
  },
});
const runs = Number(options.runs);
const GOAL = 1.2;

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

const buttonRendered = `
  const button = [...document.querySelectorAll('button')]
    .find((b) => b.textContent.includes('Sign in securely'));
  if (!button) return false;
  const box = button.getBoundingClientRect();
  return box.width > 0 && box.height > 0;`;

const contentTypes = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript',
  '.css': 'text/css',
  '.svg': 'image/svg+xml',
  '.png': 'image/png',
  '.ico': 'image/x-icon',
  '.json': 'application/json',
  '.woff2': 'font/woff2',
  '.wasm': 'application/wasm',
};

// dist/ from memory; a path that names no file gets index.html, as in the program.
async function serveDist(dist) {
  const files = new Map();
  for (const entry of await readdir(dist, { recursive: true, withFileTypes: true })) {
    if (!entry.isFile()) continue;
    const full = path.join(entry.parentPath ?? entry.path, entry.name);
    files.set(`/${path.relative(dist, full).split(path.sep).join('/')}`, await readFile(full));
  }
  const server = createServer((request, response) => {
    const wanted = new URL(request.url, 'http://localhost').pathname;
    const name = files.has(wanted) ? wanted : '/index.html';
    response.writeHead(200, {
      'content-type': contentTypes[path.extname(name)] ?? 'application/octet-stream',
    });
    response.end(files.get(name));
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  return server;
}

// The environment of a browser with its own fresh home.
function isolatedEnv(home) {
  const env = { ...process.env, HOME: home, XDG_RUNTIME_DIR: path.join(home, 'run') };
  for (const name of Object.keys(env)) {
    if ((name.startsWith('XDG_') && name !== 'XDG_RUNTIME_DIR') || name.startsWith('QUILLMARK_')) {
      delete env[name];
    }
  }
  return env;
}

async function childrenOf(pid) {
  const children = [];
  for (const name of await readdir('/proc')) {
    if (!/^\d+$/.test(name)) continue;
    const stat = await readFile(`/proc/${name}/stat`, 'utf8').catch(() => '');
    // The parent id is the second field after the parenthesised command name.
    const ppid = Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]);
    if (ppid === pid) children.push(Number(name));
  }
  return children;
}

async function descendantsOf(pid) {
  const all = [];
  for (const child of await childrenOf(pid)) all.push(child, ...(await descendantsOf(child)));
  return all;
}

// PSS and RSS in kB, summed over the processes, with their names.
async function memoryOf(pids) {
  const total = { pss: 0, rss: 0, processes: [] };
  for (const pid of pids) {
    const rollup = await readFile(`/proc/${pid}/smaps_rollup`, 'utf8').catch(() => '');
    const field = (name) => Number(rollup.match(new RegExp(`^${name}:\\s+(\\d+) kB`, 'm'))?.[1] ?? 0);
    total.pss += field('Pss');
    total.rss += field('Rss');
    const comm = (await readFile(`/proc/${pid}/comm`, 'utf8').catch(() => '?')).trim();
    total.processes.push(comm);
  }
  return total;
}

class Driver {
  static async start(env) {
    const driver = new Driver();
    // A port of the system's choice, found among the driver's sockets once it listens.
    driver.child = spawn('WebKitWebDriver', ['--port=0'], {
      env,
      stdio: 'ignore',
    });
    driver.exited = new Promise((resolve) => driver.child.on('exit', resolve));
    const end = Date.now() + 10000;
    while (Date.now() < end) {
      driver.port ??= await listeningPort(driver.child.pid);
      const ok =
        driver.port !== undefined &&
        (await fetch(`http://127.0.0.1:${driver.port}/status`).then(
          (r) => r.ok,
          () => false,
        ));
      if (ok) return driver;
      await sleep(20);
    }
    throw new Error('WebKitWebDriver did not start');
  }

  async request(method, route, body) {
    const response = await fetch(`http://127.0.0.1:${this.port}${route}`, {
      method,
      headers: body ? { 'content-type': 'application/json' } : {},
      body: body ? JSON.stringify(body) : undefined,
    });
    const reply = await response.json();
    if (!response.ok) throw new Error(`${method} ${route}: ${reply.value?.message}`);
    return reply.value;
  }

  async stop(session) {
    const pids = await descendantsOf(this.child.pid);
    if (session) await this.request('DELETE', `/session/${session}`).catch(() => {});
    for (const pid of [...pids, this.child.pid]) {
      try {
        process.kill(pid, 'SIGKILL');
      } catch {
        // Already gone.
      }
    }
    await Promise.race([this.exited, sleep(5000)]);
  }
}

// One start of `browser` up to the rendered login page: milliseconds and memory then.
async function measure(browser) {
  const home = await mkdtemp(path.join(tmpdir(), 'quillmark-bench-'));
  await mkdir(path.join(home, 'run'), { mode: 0o700 });
  const driver = await Driver.start(isolatedEnv(home));
  let session;
  try {
    const started = performance.now();
    ({ sessionId: session } = await driver.request('POST', '/session', {
      capabilities: {
        alwaysMatch: {
          pageLoadStrategy: 'none',
          'webkitgtk:browserOptions': { binary: browser.binary, args: browser.args },
        },
      },
    }));
    if (browser.url) {
      await driver.request('POST', `/session/${session}/url`, { url: browser.url });
    }
    for (;;) {
      const rendered = await driver
        .request('POST', `/session/${session}/execute/sync`, { script: buttonRendered, args: [] })
        .catch(() => false);
      if (rendered) break;
      if (performance.now() - started > 60000) throw new Error(`${browser.name}: no login page`);
      await sleep(5);
    }
    const ms = performance.now() - started;
    const memory = await memoryOf(await descendantsOf(driver.child.pid));
    return { ms, ...memory };
  } finally {
    await driver.stop(session);
    await rm(home, { recursive: true, force: true });
  }
}

const median = (numbers) => {
  const sorted = [...numbers].sort((a, b) => a - b);
  const middle = Math.floor(sorted.length / 2);
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
};

async function main() {
  if (!process.env.DISPLAY) {
    console.error('No X display: run this under xvfb-run (see bench/README.md).');
    process.exit(2);
  }
  const server = await serveDist(options.dist);
  const browsers = [
    { name: 'quillmark', binary: path.resolve(options.program), args: ['--automation'] },
    {
      name: 'MiniBrowser',
      binary: options.minibrowser,
      args: ['--automation'],
      url: `http://127.0.0.1:${server.address().port}/`,
    },
  ];
  const results = Object.fromEntries(browsers.map((b) => [b.name, []]));
  try {
    // One unmeasured start each warms the file cache; then the two take turns.
    for (const browser of browsers) await measure(browser);
    for (let run = 0; run < runs; ++run) {
      for (const browser of browsers) {
        const result = await measure(browser);
        results[browser.name].push(result);
        console.log(
          `run ${run + 1} ${browser.name.padEnd(11)} ${result.ms.toFixed(0).padStart(5)} ms ` +
            `PSS ${(result.pss / 1024).toFixed(1)} MiB RSS ${(result.rss / 1024).toFixed(1)} MiB ` +
            `(${result.processes.join(', ')})`,
        );
      }
    }
  } finally {
    server.close();
  }

  const summary = Object.fromEntries(
    browsers.map(({ name }) => [
      name,
      {
        ms: median(results[name].map((r) => r.ms)),
        pss: median(results[name].map((r) => r.pss)) / 1024,
        rss: median(results[name].map((r) => r.rss)) / 1024,
      },
    ]),
  );
  const ours = summary.quillmark;
  const theirs = summary.MiniBrowser;
  console.log(`\nmedian of ${runs} runs (${cpus()[0]?.model ?? 'unknown CPU'}, ${cpus().length} CPUs)`);
  console.log('                 time to login page   PSS (MiB)   RSS (MiB)');
  for (const [name, s] of Object.entries(summary)) {
    console.log(
      `${name.padEnd(16)} ${s.ms.toFixed(0).padStart(12)} ms ${s.pss.toFixed(1).padStart(11)} ` +
        `${s.rss.toFixed(1).padStart(11)}`,
    );
  }
  const verdict = (ratio) => `${ratio.toFixed(2)}x ${ratio <= GOAL ? 'meets' : 'misses'} <= ${GOAL}x`;
  console.log(`ratio time ${verdict(ours.ms / theirs.ms)}`);
  console.log(`ratio PSS  ${verdict(ours.pss / theirs.pss)}`);
  console.log(`ratio RSS  ${(ours.rss / theirs.rss).toFixed(2)}x`);
}

await main();
