import assert from 'node:assert/strict';
import { execFile } from 'node:child_process';
import { mkdir, readFile, writeFile } from 'node:fs/promises';
import path from 'node:path';
import { test } from 'node:test';
import util, { promisify } from 'node:util';

import { withProgram } from './harness.mjs';

test('the main window is titled Quillmark at 1200 x 800', async (t) => {
  await withProgram(t, {}, async (program) => {
    const windows = await program.nativeWindows();
    assert.deepEqual(
      windows.filter((w) => w.title === 'Quillmark').map(({ width, height }) => [width, height]),
      [[1200, 800]],
      JSON.stringify(windows),
    );
    const rect = await program.command('GET', '/window/rect');
    assert.deepEqual([rect.width, rect.height], [1200, 800]);
    const screen = await program.execute('return [screen.width, screen.height];');
    assert.deepEqual([rect.x, rect.y], [(screen[0] - 1200) / 2, (screen[1] - 800) / 2], 'centred');
    // It cannot be made smaller than 800 x 600.
    const shrunk = await program.command('POST', '/window/rect', { width: 500, height: 400 });
    assert.deepEqual([shrunk.width, shrunk.height], [800, 600]);
  });
});

test('the origin and a client route both serve the entry document with the hashed policy', async (t) => {
  await withProgram(t, {}, async (program) => {
    const root = await program.fetchFromPage('app://localhost/');
    const route = await program.fetchFromPage('app://localhost/items/code-snippet/create');
    for (const answer of [root, route]) {
      assert.equal(answer.status, 200, JSON.stringify(answer));
      assert.match(answer.headers['content-type'], /^text\/html/);
      assert.equal(answer.headers['access-control-allow-origin'], 'app://localhost');
      const policy = answer.headers['content-security-policy'];
      const scriptSrc = policy.split('; ').find((d) => d.startsWith('script-src '));
      assert.ok(
        scriptSrc.startsWith(
          "script-src 'self' 'unsafe-inline' 'unsafe-eval' https://eu-assets.i.posthog.com 'sha256-",
        ),
        scriptSrc,
      );
      const hashes = scriptSrc.split(' ').filter((s) => s.startsWith("'sha256-"));
      assert.equal(new Set(hashes).size, hashes.length, 'each hash once');
      assert.ok(!scriptSrc.includes("'nonce-"));
    }
    assert.equal(route.text, root.text);
    assert.match(root.text, /<div id="root">/);
  });
});

test('invoke rejects an unknown command with the plain text', async (t) => {
  await withProgram(t, {}, async (program) => {
    const cases = [
      ['get_Projects', 'Command get_Projects not found'],
      ['get_projects ', 'Command get_projects  not found'],
    ];
    for (const [cmd, text] of cases) {
      assert.deepEqual(await program.invoke(cmd, {}), { ok: false, error: text, type: 'string' });
    }
  });
});

test('arguments reach the dispatcher as sent: JSON objects, or raw bytes with headers', async (t) => {
  await withProgram(t, {}, async (program) => {
    const prefix = 'invalid args `userId` for command `get_projects`: command get_projects';
    const bytes = await program.executeAsync(
      `const done = arguments[0];
       window.__QUILLMARK_INTERNALS__.invoke('get_projects', new Uint8Array([1, 2, 3]),
           { headers: { path: '%2Ftmp%2Fx' } })
         .then((value) => done({ value }), (error) => done({ error }));`,
    );
    assert.deepEqual(bytes, {
      error: `${prefix} expected a value for key userId but the IPC call used a bytes payload`,
    });
    assert.deepEqual(await program.invoke('get_projects', undefined), {
      ok: false,
      error: `${prefix} missing required key userId`,
      type: 'string',
    });
    assert.deepEqual(await program.invoke('get_projects', { userId: 'nobody', appState: 1 }), {
      ok: true,
      value: [],
    });
  });
});

test('the bridge and the page scripts are in the top frame only', async (t) => {
  await withProgram(t, {}, async (program) => {
    const top = await program.execute(
      `const internals = window.__QUILLMARK_INTERNALS__;
       window.__QUILLMARK_INTERNALS__ = null;
       return { replaced: window.__QUILLMARK_INTERNALS__ !== internals,
                invoke: typeof internals.invoke, api: typeof window.__QUILLMARK__ };`,
    );
    assert.deepEqual(top, { replaced: false, invoke: 'function', api: 'object' });
    const framed = await program.executeAsync(
      `const done = arguments[0];
       const frame = document.createElement('iframe');
       frame.src = 'app://localhost/index.html';
       frame.onload = () => done({ bridge: typeof frame.contentWindow.__QUILLMARK_INTERNALS__,
                                   api: typeof frame.contentWindow.__QUILLMARK__ });
       document.body.append(frame);`,
    );
    assert.deepEqual(framed, { bridge: 'undefined', api: 'undefined' });
  });
});

// A raw message to the frame's own handler, as a script in that frame would send it.
const rawPost = `const [cmd, payload, done] = arguments;
  const handler = window.webkit && window.webkit.messageHandlers
    && window.webkit.messageHandlers.quillmark;
  if (!handler) { done({ reachable: false }); return; }
  handler.postMessage(JSON.stringify({ cmd, payload })).then(
    (reply) => done({ reply: JSON.parse(reply) }), (error) => done({ error: String(error) }));`;

test("only the top frame's bridge is answered: child frames and raw messages are refused", async (t) => {
  await withProgram(t, {}, async (program) => {
    await writeFile(path.join(program.dataDir, 'note.md'), 'secret note');
    const calls = [
      ['plugin:fs|read_text_file', { path: path.join(program.dataDir, 'note.md') }],
      ['get_api_key_info', {}],
    ];
    const refusal = { reply: { ok: false, error: "IPC calls are only served to the application's top frame" } };

    // The top frame's bridge is served.
    const served = await program.executeAsync(
      `const [cmd, payload, done] = arguments;
       window.__QUILLMARK_INTERNALS__.invoke(cmd, payload).then(
         (value) => done(new TextDecoder().decode(value)), (error) => done({ error }));`,
      calls[0],
    );
    assert.equal(served, 'secret note');
    assert.equal((await program.invoke(...calls[1])).ok, true);

    for (const [cmd, payload] of calls) {
      // The top frame's own handler, without the bridge.
      assert.deepEqual(await program.executeAsync(rawPost, [cmd, payload]), refusal, `top ${cmd}`);
    }

    await program.execute(
      `for (const attributes of [{ sandbox: 'allow-scripts', srcdoc: '<p>sandboxed</p>' },
                                { src: 'about:blank' }]) {
         const frame = document.createElement('iframe');
         Object.assign(frame, attributes);
         document.body.append(frame);
       }`,
    );
    for (const index of [0, 1]) {
      await program.command('POST', '/frame', { id: index });
      for (const [cmd, payload] of calls) {
        const answer = await program.executeAsync(rawPost, [cmd, payload]);
        assert.ok(answer.reachable === false || util.isDeepStrictEqual(answer, refusal),
          `frame ${index} ${cmd}: ${JSON.stringify(answer)}`);
      }
      await program.command('POST', '/frame', { id: null });
    }
    // The same-origin blank frame's handler, reached from the top frame's script.
    const viaBlank = await program.executeAsync(
      `const [cmd, payload, done] = arguments;
       const handler = document.querySelectorAll('iframe')[1].contentWindow.webkit.messageHandlers.quillmark;
       handler.postMessage(JSON.stringify({ cmd, payload })).then(
         (reply) => done({ reply: JSON.parse(reply) }), (error) => done({ error: String(error) }));`,
      calls[0],
    );
    assert.deepEqual(viaBlank, refusal);
    assert.match(await program.log(), /Refused an IPC call from a frame other than the application's top frame/);
  });
});

test('a message nested too deeply or too large is refused with a plain text and the program goes on', async (t) => {
  await withProgram(t, {}, async (program) => {
    // Deeper than the bounds, within what the page can still write as JSON (the million
    // levels that once crashed the program are a unit test of the reader).
    const deep = await program.executeAsync(
      `const done = arguments[0];
       let nested = [];
       for (let i = 0; i < 5000; i++) nested = [nested];
       window.__QUILLMARK_INTERNALS__.invoke('get_api_key_info', { nested }).then(
         () => done({ ok: true }), (error) => done({ error }));`,
    );
    assert.deepEqual(deep, { error: 'IPC message nested too deeply: more than 256 levels' });
    const large = await program.executeAsync(
      `const done = arguments[0];
       window.__QUILLMARK_INTERNALS__.invoke('get_api_key_info', { text: 'x'.repeat(64 << 20) }).then(
         () => done({ ok: true }), (error) => done({ error }));`,
    );
    assert.deepEqual(large, { error: 'IPC message too large: more than 67108864 bytes' });
    assert.equal((await program.invoke('get_api_key_info', {})).ok, true, 'still answering');
  });
});

test('built-in shell commands: version, clipboard, and the gate in front of them', async (t) => {
  await withProgram(t, {}, async (program) => {
    assert.deepEqual(await program.invoke('plugin:app|version', {}), { ok: true, value: '0.1.31' });
    assert.deepEqual(await program.invoke('plugin:nothing|here', {}), {
      ok: false,
      error: 'Command plugin:nothing|here not allowed by ACL',
      type: 'string',
    });
    const text = `copied ${Date.now()}`;
    assert.deepEqual(await program.invoke('plugin:clipboard-manager|write_text', { text }), {
      ok: true,
      value: null,
    });
    const { stdout } = await promisify(execFile)('xclip', ['-selection', 'clipboard', '-o']);
    assert.equal(stdout, text);
  });
});

test('raw bytes travel both ways: a file written from bytes and read back as bytes', async (t) => {
  await withProgram(t, {}, async (program) => {
    const folder = path.join(program.dataDir, 'files/documents');
    await mkdir(folder, { recursive: true });
    const file = path.join(folder, 'note ü.txt');
    const reply = await program.executeAsync(
      `const [file, done] = arguments;
       const bridge = window.__QUILLMARK_INTERNALS__;
       const bytes = new Uint8Array([0, 255, 10, ...new TextEncoder().encode('héllo')]);
       bridge.invoke('plugin:fs|write_text_file', bytes,
                     { headers: { path: encodeURIComponent(file), options: '{}' } })
         .then(() => bridge.invoke('plugin:fs|read_text_file', { path: file }))
         .then((value) => done({ kind: Object.prototype.toString.call(value),
                                 bytes: Array.from(new Uint8Array(value)) }),
               (error) => done({ error }));`,
      [file],
    );
    const expected = [0, 255, 10, ...Buffer.from('héllo')];
    assert.deepEqual(reply, { kind: '[object ArrayBuffer]', bytes: expected });
    assert.deepEqual([...(await readFile(file))], expected);
  });
});
