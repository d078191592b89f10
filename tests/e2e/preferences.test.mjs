// The preference files and the second start, with the real program in a real window.
import assert from 'node:assert/strict';
import { execFile, spawn } from 'node:child_process';
import { access, readdir, readFile } from 'node:fs/promises';
import path from 'node:path';
import { test } from 'node:test';
import { promisify } from 'node:util';

import { isolatedEnv, programPath, until, withProgram } from './harness.mjs';

const run = promisify(execFile);
const exists = (file) => access(file).then(() => true, () => false);

// The default texts, exactly as the first save writes them.
const defaultPreferences = JSON.stringify(
  {
    completions: {
      temperature: 0.7, max_tokens: 2048, top_p: 0.95, top_k: null, frequency_penalty: null,
      presence_penalty: null, default_system_prompt_id: 'default', client_type: 'OpenAI',
    },
    embedding: {
      dimension: null, normalize: true, cache_embeddings: true, cache_directory: null,
      client_type: 'OpenAI',
    },
    client_configs: [
      {
        client_type: 'Ollama', base_url: 'http://localhost:11434/api', api_key: null,
        is_local: true, enabled: false, completion_model: 'llama2', embedding_model: 'llama2',
        available_models: [],
      },
      {
        client_type: 'OpenAI', base_url: 'http://localhost:1234/v1', api_key: null,
        is_local: true, enabled: true, completion_model: 'deepseek-r1-distill-qwen-7b',
        embedding_model: 'text-embedding-ada-002', available_models: [],
      },
      {
        client_type: 'OpenRouter', base_url: 'https://openrouter.ai/api', api_key: null,
        is_local: false, enabled: false, completion_model: null, embedding_model: null,
        available_models: [],
      },
    ],
  },
  null,
  2,
);

// The ids of the program's toplevel windows, from the X server's tree; GDK's small
// hidden leader window is not one.
async function programWindowIds() {
  const { stdout } = await run('xwininfo', ['-root', '-children']);
  return stdout
    .split('\n')
    .map((line) => line.match(/^\s*(0x[0-9a-f]+) "Quillmark": \(.*quillmark.*\)\s+(\d+)x(\d+)/i))
    .filter((match) => match && Number(match[2]) > 10 && Number(match[3]) > 10)
    .map((match) => match[1]);
}

test('a first run saves both default files on close, and moving or resizing saves nothing', async (t) => {
  await withProgram(t, {}, async (program) => {
    const preferences = path.join(program.dataDir, 'preferences.json');
    const prompts = path.join(program.dataDir, 'system_prompts.json');
    await program.command('POST', '/window/rect', { x: 40, y: 30 });
    await program.command('POST', '/window/rect', { width: 900, height: 700 });
    // The window reports its new size, and a call answered after that has seen every
    // event before it.
    await until('the new size', async () => {
      const rect = await program.command('GET', '/window/rect');
      return rect.width === 900 && rect.height === 700;
    });
    assert.equal((await program.invoke('plugin:app|name', {})).ok, true);
    assert.equal(await exists(preferences), false, 'moving or resizing wrote a file');
    assert.equal(await exists(prompts), false);

    const [window] = await programWindowIds();
    assert.ok(window, 'the program window');
    await run('python3', [path.join(import.meta.dirname, 'x_client_messages.py'), 'close', window]);
    await until('both files', async () => (await exists(preferences)) && (await exists(prompts)));
    await until('the window to close', async () => (await programWindowIds()).length === 0);

    assert.equal(await readFile(preferences, 'utf8'), defaultPreferences);
    const promptList = JSON.parse(await readFile(prompts, 'utf8'));
    assert.deepEqual(promptList.map((p) => p.id), ['default', 'code', 'creative']);
    assert.equal(await readFile(prompts, 'utf8'), JSON.stringify(promptList, null, 2));
    const left = (await readdir(program.dataDir)).filter((name) => name.endsWith('.tmp'));
    assert.deepEqual(left, []);
  });
});

test("the web view's own close saves as the window manager's close does", async (t) => {
  const closers = {
    // The script's answer may be lost with the page it ran in: what counts is what follows.
    'window.close()': (program) =>
      program.execute('setTimeout(() => window.close(), 0);').catch(() => {}),
    'WebDriver Close Window': (program) => program.command('DELETE', '/window').catch(() => {}),
  };
  for (const [name, close] of Object.entries(closers)) {
    await t.test(name, async (t) => {
      await withProgram(t, {}, async (program) => {
        const preferences = path.join(program.dataDir, 'preferences.json');
        const prompts = path.join(program.dataDir, 'system_prompts.json');
        await close(program);
        await until('both files', async () => (await exists(preferences)) && (await exists(prompts)));
        await until('the program to end', async () => (await program.programPids()).length === 0);
        assert.equal(await readFile(preferences, 'utf8'), defaultPreferences);
      });
    });
  }
});

test('a second start hands over, exits 0 and leaves one window, shown and focused', async (t) => {
  await withProgram(t, {}, async (program) => {
    const [window] = await programWindowIds();
    assert.ok(window, 'the program window');
    // Hidden first, so that showing it again is seen.
    await run('xdotool', ['windowunmap', '--sync', window]);
    assert.match((await run('xwininfo', ['-id', window])).stdout, /Map State: IsUnMapped/);

    const second = spawn(programPath, ['quillmark://callback?x=1'], {
      env: isolatedEnv(program.home),
      stdio: 'ignore',
    });
    const code = await new Promise((resolve) => second.on('exit', resolve));
    assert.equal(code, 0);

    await until('the window to be shown again', async () => {
      const { stdout } = await run('xwininfo', ['-id', window]);
      return stdout.includes('Map State: IsViewable');
    });
    assert.deepEqual(await programWindowIds(), [window]);
    await until('the window to have the focus', async () => {
      const { stdout } = await run('xdotool', ['getwindowfocus']);
      const focused = Number(stdout.trim());
      if (focused === Number(window)) return true;
      // The focus may sit on a child of the toplevel.
      const tree = await run('xwininfo', ['-id', String(focused), '-tree']).catch(() => null);
      return tree?.stdout.includes(`Parent window id: ${window}`) ?? false;
    });
    assert.equal(await exists(path.join(program.dataDir, 'preferences.json')), false);
  });
});
