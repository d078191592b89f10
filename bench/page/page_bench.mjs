// Page-latency benchmark: how long the program's commands take as the page sees them, timed
// inside the real window (driven through WebKitWebDriver), beside the bridge floor (WebKit's
// own script-message round trip in a minimal program that replies at once) and the
// in-process floors of the same commands on the same file. See bench/README.md.
//
//   xvfb-run -a -s "-screen 0 1920x1080x24 -nolisten tcp" node bench/page/page_bench.mjs
//       [--runs 3] [--sizes 10000,100000] [--program build/quillmark] [--bench-dir build/bench]
//
// Each run starts the program in a fresh home holding a copy of a generated database
// (kb_bench --generate), lets the page settle and times every case with round_trips.js;
// right after each case, kb_bench --floors takes that case's in-process floors on the same
// file, which the program holds no connection to between commands. Then the bare round trip and the bridge floor (raw_round_trip) take
// turns, several times each, on the settled page. A command that is refused fails the run.
// Figures are the median of the runs' medians, with the smallest and largest run beside
// it; ratios are taken within each run.

import { execFile } from 'node:child_process';
import { copyFile, mkdir, mkdtemp, readFile, realpath, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { parseArgs, promisify } from 'node:util';

const run = promisify(execFile);
const root = path.resolve(import.meta.dirname, '../..');
const { values: options } = parseArgs({
  options: {
    runs: { type: 'string', default: '3' },
    sizes: { type: 'string', default: '10000,100000' },
    program: { type: 'string', default: path.join(root, 'build/quillmark') },
    'bench-dir': { type: 'string', default: path.join(root, 'build/bench') },
    'floor-iterations': { type: 'string', default: '100' },
  },
});
process.env.QUILLMARK_PROGRAM = path.resolve(options.program);
const { Program, openFiles } = await import('../../tests/e2e/harness.mjs');

const runs = Number(options.runs);
const sizes = options.sizes.split(',').map(Number);
const kbBench = path.join(options['bench-dir'], 'kb_bench');
const rawRoundTrip = path.join(options['bench-dir'], 'raw_round_trip');
const timingScript = await readFile(path.join(import.meta.dirname, 'round_trips.js'), 'utf8');
const SAMPLES = 15;
const SAMPLE_MS = 40; // a sample lasts at least this long (the page clock steps by 1 ms)
const BRIDGE_TURNS = 5; // bare round trip and bridge floor, alternated
const SETTLE_MS = 2000; // the page and its web process go quiet after the load

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const lastLine = (text) => text.trim().split('\n').at(-1);

// Times one command in the page, its payloads in turn. Every call must be answered; a
// refusal fails the run, except the one `refusal` text when that is what is timed.
// Resolves with the times and, for a reply that is a list, the first reply's length.
async function timeInPage(program, command, payloads, refusal = null) {
  const script = `${timingScript}
    const [command, payloads, refusal, samples, sampleMs, done] = arguments;
    const invoke = window.__QUILLMARK_INTERNALS__.invoke;
    let listed = null;
    const call = async (n) => {
      let value;
      try {
        value = await invoke(command, payloads[n % payloads.length]);
      } catch (error) {
        if (refusal === null || String(error) !== refusal) throw new Error(String(error));
        return;
      }
      if (refusal !== null) throw new Error('answered where a refusal was expected');
      if (n === 0 && Array.isArray(value)) listed = value.length;
    };
    (async () => {
      const start = performance.now();
      for (let i = 0; i < 5; i++) await call(i);
      const estimate = Math.max((performance.now() - start) / 5, 0.01);
      const batch = Math.min(200, Math.max(1, Math.ceil(sampleMs / estimate)));
      done({ times: await roundTrips(call, samples, batch), listed });
    })().catch((error) => done({ error: error.message }));`;
  const result = await program.executeAsync(script, [command, payloads, refusal, SAMPLES, SAMPLE_MS]);
  if (result.error !== undefined) throw new Error(`${command}: ${result.error}`);
  return result;
}

// Whether one of `pids` has `file` open: floor b alone needs a file no one else holds.
async function holdsFile(pids, file) {
  file = await realpath(file);
  for (const pid of pids) if ((await openFiles(pid)).includes(file)) return true;
  return false;
}

async function rawFloor() {
  const { stdout } = await run(rawRoundTrip, [
    path.join(import.meta.dirname, 'round_trips.js'), String(SAMPLES), '100', String(SETTLE_MS),
  ]);
  return JSON.parse(lastLine(stdout));
}

const floorsOf = async (file, iterations, name) => {
  const args = ['--floors', file, String(iterations)];
  if (name) args.push(name);
  return JSON.parse(lastLine((await run(kbBench, args, { maxBuffer: 1 << 28 })).stdout));
};

async function oneRun(database) {
  const home = await mkdtemp(path.join(tmpdir(), 'quillmark-page-bench-'));
  const dataDir = path.join(home, '.local/share/com.quillmark.app');
  await mkdir(dataDir, { recursive: true });
  // The floors run on the program's own file, right after the page has timed each case, so
  // that both read the same data and see the machine alike. The one writing case comes last,
  // so no case reads the rows the page added; the floors take out their own.
  const file = path.join(dataDir, 'quillmark.sqlite');
  await copyFile(database, file);
  // The cases and their payloads come from kb_bench, so both measure the same calls.
  const cases = (await floorsOf(file, 0)).sort((a, b) => a.writes - b.writes);
  const page = {};
  const floors = {};
  let raw;
  let held = false;
  const program = await Program.start({ home });
  try {
    await program.waitForPage();
    await program.executeAsync('setTimeout(arguments[1], arguments[0])', [SETTLE_MS]);
    page.prompts = median((await timeInPage(program, 'get_system_prompts', [{}])).times);
    for (const c of cases) {
      const { times, listed } = await timeInPage(program, c.command, c.payloads);
      page[c.name] = median(times);
      held ||= await holdsFile(await program.programPids(), file);
      [floors[c.name]] = await floorsOf(file, options['floor-iterations'], c.name);
      if (listed !== null && listed !== floors[c.name].rows) {
        throw new Error(`${c.name}: the page listed ${listed} items, the floors' query ${floors[c.name].rows} rows`);
      }
    }
    const bare = [];
    const rawTurns = [];
    for (let turn = 0; turn < BRIDGE_TURNS; turn++) {
      const refused = await timeInPage(program, 'no_such_command', [{}], 'Command no_such_command not found');
      bare.push(median(refused.times));
      rawTurns.push(median(await rawFloor()));
    }
    page.bare = median(bare);
    raw = median(rawTurns);
  } finally {
    await program.stop();
  }
  await rm(home, { recursive: true, force: true });
  return { page, raw, floors, held };
}

const spread = (values, digits = 3) => {
  const sorted = [...values].sort((a, b) => a - b);
  return `${median(sorted).toFixed(digits)} [${sorted[0].toFixed(digits)}-${sorted.at(-1).toFixed(digits)}]`;
};

for (const size of sizes) {
  const work = await mkdtemp(path.join(tmpdir(), 'quillmark-page-db-'));
  const database = path.join(work, 'quillmark.sqlite');
  await run(kbBench, ['--generate', database, String(size)], { maxBuffer: 1 << 26 });
  const results = [];
  for (let r = 0; r < runs; r++) results.push(await oneRun(database));
  await rm(work, { recursive: true, force: true });

  console.log(`\n${size} items, ${runs} runs; milliseconds as the page sees them, median [min-max] of the runs' medians`);
  console.log(`bridge floor (raw WebKit round trip): ${spread(results.map((r) => r.raw))}`);
  const bare = results.map((r) => r.page.bare);
  const bridgeRatios = results.map((r) => r.page.bare / r.raw);
  console.log(
    `bare round trip (unknown command): ${spread(bare)}; ` +
      `x raw ${spread(bridgeRatios, 2)} (goal <= 1.5: ${median(bridgeRatios) <= 1.5 ? 'met' : 'MISSED'})`,
  );
  console.log(`get_system_prompts: ${spread(results.map((r) => r.page.prompts))}`);
  console.log(
    `\n${'command'.padEnd(30)} ${'rows'.padEnd(6)} ${'page'.padEnd(24)} ${'floor a'.padEnd(24)} ${'floor b alone'.padEnd(24)} ${'page/(raw + 1.3 b)'.padEnd(22)} goal`,
  );
  // Each run's, once when they are all the same.
  const rowsOf = (name) => [...new Set(results.map((r) => r.floors[name].rows))].join('/');
  let met = true;
  for (const name of Object.keys(results[0].floors)) {
    const page = results.map((r) => r.page[name]);
    const a = results.map((r) => r.floors[name].floorA / 1000);
    const b = results.map((r) => r.floors[name].floorB / 1000);
    const ratio = results.map((r) => r.page[name] / (r.raw + (1.3 * r.floors[name].floorB) / 1000));
    const ok = median(ratio) <= 1;
    met &&= ok;
    console.log(
      `${name.padEnd(30)} ${rowsOf(name).padEnd(6)} ${spread(page).padEnd(24)} ${spread(a).padEnd(24)} ${spread(b).padEnd(24)} ${spread(ratio, 2).padEnd(22)} ${ok ? 'met' : 'MISSED'}`,
    );
  }
  console.log(`\ngoal: each command <= bridge floor + 1.3 x floor b alone: ${met ? 'all met' : 'some missed'}`);
  if (results.some((r) => r.held)) {
    console.log('note: the program held the database file open between commands, so floor b was not alone');
  }
}
