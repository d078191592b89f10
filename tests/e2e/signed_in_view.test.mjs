// The item view page in the real window against the real back end: every kind's view, the
// copy action read back from the X clipboard, an OpenAPI reference that stays on this
// machine, a runbook worked through in execution mode, and hostile markdown that runs nothing.

import assert from 'node:assert/strict';
import { execFile } from 'node:child_process';
import { mkdtemp, rm, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { after, before, test } from 'node:test';
import { promisify } from 'node:util';

import { until } from './harness.mjs';
import { byButton, click, clickButton, pageText, paintedScreenshot, waitFor } from './page.mjs';
import { SignedInHome, devUser, invokeOk, withSignedIn } from './signed_in.mjs';

const run = promisify(execFile);

let home;
let scratch;
before(async () => {
  home = await SignedInHome.start();
  scratch = await mkdtemp(path.join(tmpdir(), 'quillmark-view-'));
});
after(async () => {
  await home?.stop();
  if (scratch) await rm(scratch, { recursive: true, force: true });
});

const slugs = {
  codeSnippet: 'code-snippet',
  documentation: 'documentation',
  link: 'link',
  design: 'design',
  openapi: 'openapi',
  note: 'note',
  githubRepo: 'github-repo',
  runbook: 'runbook',
};

// Creates an item through the back end and returns its id.
async function createItem(program, fields) {
  const title = `${fields.title} ${Date.now()}-${Math.random().toString(36).slice(2, 7)}`;
  await invokeOk(program, 'create_knowledge_item', {
    request: { userId: devUser.sub, tags: [], ...fields, title },
  });
  const items = await invokeOk(program, 'get_knowledge_items', {
    userId: devUser.sub,
    limit: 100,
    offset: 0,
    filters: {},
  });
  const item = items.find((candidate) => candidate.title === title);
  assert.ok(item, `created ${title}`);
  return { id: item.id, title };
}

// In-app navigation, as a link inside the interface does it.
async function openView(program, kind, id) {
  await program.execute(
    `history.pushState({}, '', arguments[0]); dispatchEvent(new PopStateEvent('popstate'));`,
    [`/items/${slugs[kind]}/${id}`],
  );
}

const heading = (program, title) =>
  until(`the heading ${title}`, () =>
    program.execute(
      `return [...document.querySelectorAll('h1')].some((h) => h.textContent === arguments[0]);`,
      [title],
    ),
  );

const petstore = `openapi: 3.0.3
info:
  title: Petstore
  version: 1.0.0
servers:
  - url: https://api.example.com/v1
paths:
  /pets:
    get:
      summary: List pets
      responses:
        '200':
          description: A list of pets
    post:
      summary: Create a pet
      responses:
        '201':
          description: Created
`;

const runbook = {
  content: 'Deploy the web tier.\nRoll back on errors.',
  difficulty: 'intermediate',
  estimatedDuration: '30 min',
  prerequisites: ['VPN access'],
  variables: [{ name: 'NAMESPACE', required: true, defaultValue: 'web' }],
  steps: [
    { id: 's1', title: 'Build the image', content: 'Build it\n`make image`', isOptional: false },
    { id: 's2', title: 'Smoke test', content: 'Run the checks', isOptional: true },
    { id: 's3', title: 'Roll out', content: '`kubectl apply -f web.yaml`', isOptional: false },
    { id: 's4', title: 'Announce', content: 'Post in the channel', isOptional: false },
  ],
};

async function designFile() {
  const scene = {
    type: 'excalidraw',
    version: 2,
    source: 'Quillmark',
    elements: [
      {
        id: 'box-1', type: 'rectangle', x: 100, y: 100, width: 240, height: 120, angle: 0,
        strokeColor: '#e03131', backgroundColor: 'transparent', fillStyle: 'solid', strokeWidth: 2,
        strokeStyle: 'solid', roughness: 1, opacity: 100, groupIds: [], frameId: null,
        roundness: null, seed: 1, version: 1, versionNonce: 1, isDeleted: false,
        boundElements: null, updated: 1, link: null, locked: false, index: 'a0',
      },
    ],
    appState: { viewBackgroundColor: '#ffffff', collaborators: {} },
    files: {},
  };
  const file = path.join(scratch, 'topology.excalidraw');
  await writeFile(file, JSON.stringify(scene));
  return file;
}

test("each kind's item, made through the back end, shows in its view", async (t) => {
  await withSignedIn(t, home, async (program) => {
    const fileId = await invokeOk(program, 'add_file', {
      request: { filePath: await designFile(), originalName: 'topology.excalidraw' },
    });
    const made = {
      codeSnippet: await createItem(program, {
        knowledgeItemType: 'codeSnippet', title: 'Retry helper', language: 'typescript',
        description: 'Retries a promise with backoff.', tags: ['async', 'util'],
        content: 'export async function retry<T>(run: () => Promise<T>, times = 3): Promise<T> {\n  try {\n    return await run();\n  } catch (error) {\n    if (times <= 1) throw error;\n    return retry(run, times - 1);\n  }\n}',
      }),
      documentation: await createItem(program, {
        knowledgeItemType: 'documentation', title: 'Install guide', format: 'markdown',
        content: '# Install\n\nRun the setup:\n\n```bash\nscripts/setup.sh --yes\n```\n\n| Step | Time |\n|---|---|\n| build | 2 min |',
      }),
      link: await createItem(program, {
        knowledgeItemType: 'link', title: 'Release notes', url: 'https://example.com/releases/2026',
      }),
      design: await createItem(program, {
        knowledgeItemType: 'design', title: 'Topology', format: 'excalidraw', fileId,
      }),
      openapi: await createItem(program, {
        knowledgeItemType: 'openapi', title: 'Pets API', format: 'yaml', version: '3.0.3', content: petstore,
      }),
      note: await createItem(program, {
        knowledgeItemType: 'note', title: 'Standup', format: 'markdown',
        content: '## Today\n- [x] review the view page\n- [ ] land it',
      }),
      githubRepo: await createItem(program, {
        knowledgeItemType: 'githubRepo', title: 'quillmark repo', url: 'https://example.com/quillmark.git',
      }),
      runbook: await createItem(program, {
        knowledgeItemType: 'runbook', title: 'Deploy web', content: JSON.stringify(runbook),
      }),
    };
    const expected = {
      codeSnippet: ['typescript', 'retry', 'Retries a promise with backoff.', 'async'],
      documentation: ['markdown', 'Install', 'scripts/setup.sh --yes', 'build'],
      link: ['Open Link', 'Copy URL', 'https://example.com/releases/2026'],
      design: ['excalidraw'],
      openapi: ['OpenAPI', '3.0.3', 'List pets'],
      note: ['markdown', 'Today', 'review the view page'],
      runbook: ['Start Execution', 'Overview', 'Deploy the web tier.'],
    };
    for (const [kind, { id, title }] of Object.entries(made)) {
      await openView(program, kind, id);
      if (kind === 'githubRepo') {
        // This kind has no view: the page stays empty, neither header nor error.
        await until('the repository item to settle', async () => {
          const settled = await program.execute(
            `return !document.querySelector('[data-testid=item-loading-skeleton]')
               && location.pathname.endsWith(arguments[0]);`,
            [id],
          );
          return settled;
        });
        const text = await pageText(program);
        assert.ok(!text.includes(title) && !text.includes('Error Loading'), text);
      } else {
        await heading(program, title);
        for (const marker of expected[kind]) {
          await until(`${marker} in the ${kind} view`, async () => (await pageText(program)).includes(marker));
        }
      }
      if (kind === 'design') {
        await until('the drawing canvas', () =>
          program.execute(`return !!document.querySelector('.excalidraw canvas');`),
        );
      }
      await paintedScreenshot(program, `view-${kind}`);
    }
  });
});

test('copy on a code snippet puts its content on the X clipboard', async (t) => {
  await withSignedIn(t, home, async (program) => {
    const content = `git log --oneline --graph ${Date.now()}`;
    const { id, title } = await createItem(program, {
      knowledgeItemType: 'codeSnippet', title: 'Graph log', language: 'shell', content,
    });
    await openView(program, 'codeSnippet', id);
    await heading(program, title);
    await clickButton(program, 'Copy');
    // The button is disabled while it says so.
    await waitFor(program, 'the button Copied!', byButton('Copied!'), { enabled: false });
    const { stdout } = await run('xclip', ['-selection', 'clipboard', '-o']);
    assert.equal(stdout, content);
  });
});

test('a pasted YAML specification shows its reference, and nothing leaves the machine', async (t) => {
  await withSignedIn(t, home, async (program) => {
    // From here on: every request the page's code starts, and every load the policy refuses.
    await program.execute(`
      window.__requests = [];
      window.__refused = [];
      const record = (url) => __requests.push(String(url instanceof Request ? url.url : url));
      const realFetch = window.fetch;
      window.fetch = (input, init) => (record(input), realFetch(input, init));
      const realOpen = XMLHttpRequest.prototype.open;
      XMLHttpRequest.prototype.open = function (method, url, ...rest) {
        record(url);
        return realOpen.call(this, method, url, ...rest);
      };
      const realBeacon = navigator.sendBeacon.bind(navigator);
      navigator.sendBeacon = (url, data) => (record(url), realBeacon(url, data));
      const RealSocket = window.WebSocket;
      window.WebSocket = function (url, protocols) { record(url); return new RealSocket(url, protocols); };
      document.addEventListener('securitypolicyviolation', (event) => __refused.push(event.blockedURI));`);
    const { id, title } = await createItem(program, {
      knowledgeItemType: 'openapi', title: 'Pets API', format: 'yaml', version: '3.0.3', content: petstore,
    });
    await openView(program, 'openapi', id);
    await heading(program, title);
    for (const text of ['Petstore', 'List pets', 'Create a pet', 'GET', 'POST']) {
      await until(`${text} in the reference`, async () => (await pageText(program)).includes(text));
    }
    // The reference's own fonts are the bundled ones.
    await until('the reference fonts', () =>
      program.executeAsync(
        `const done = arguments[0];
         document.fonts.ready.then(() => done([...document.fonts].some(
           (font) => font.family.replace(/"/g, '') === 'Inter' && font.status === 'loaded')));`,
      ),
    );
    await paintedScreenshot(program, 'view-openapi-pasted-yaml');
    const { requests, refused, externalStyles } = await program.execute(`
      const external = /url\\(["']?(https?:)?\\/\\//;
      const rules = [...document.styleSheets].flatMap((sheet) => [...sheet.cssRules]);
      return {
        requests: window.__requests,
        refused: window.__refused,
        externalStyles: rules.map((rule) => rule.cssText).filter((text) => external.test(text)),
      };`);
    const outside = requests.filter((url) => !/^(app:\/\/localhost\/|\/|data:|blob:)/.test(url));
    assert.deepEqual({ outside, refused, externalStyles }, { outside: [], refused: [], externalStyles: [] });
  });
});

test('a seeded runbook worked through in execution mode', async (t) => {
  await withSignedIn(t, home, async (program) => {
    const { id, title } = await createItem(program, {
      knowledgeItemType: 'runbook', title: 'Deploy web', content: JSON.stringify(runbook),
    });
    await openView(program, 'runbook', id);
    await heading(program, title);
    await clickButton(program, 'Start Execution');
    await until('execution mode', async () => (await pageText(program)).includes('Execution in progress'));
    await click(program, 'the tab Steps', "//button[@role='tab' and normalize-space(.)='Steps']");
    const inStep = (step, name) =>
      `//*[@aria-label='Step ${step}']//button[normalize-space(.)='${name}']`;
    await click(program, 'Start in 1: Build the image', inStep('1: Build the image', 'Start'));
    await click(program, 'Complete in 1: Build the image', inStep('1: Build the image', 'Complete'));
    await click(program, 'Skip in 2: Smoke test', inStep('2: Smoke test', 'Skip'));
    await until('half the steps done', async () => (await pageText(program)).includes('50% complete'));
    await click(program, 'Start in 3: Roll out', inStep('3: Roll out', 'Start'));
    const state = await program.execute(`
      const step = (n) => document.querySelector('[aria-label^="Step ' + n + ':"]');
      return {
        completeDisabled: step(4).querySelectorAll('button')[1].disabled,
        skipOnRequired: [...step(4).querySelectorAll('button')].some((b) => b.textContent === 'Skip'),
        rollOut: step(3).querySelector('svg').getAttribute('aria-label'),
        border: getComputedStyle(step(1)).borderLeftColor,
      };`);
    assert.deepEqual(state, {
      completeDisabled: true,
      skipOnRequired: false,
      rollOut: 'In progress',
      border: 'rgb(16, 185, 129)',
    });
    await paintedScreenshot(program, 'view-runbook-execution');
    await clickButton(program, 'Exit Execution');
    await waitFor(program, 'the button Start Execution', byButton('Start Execution'));
  });
});

test('a note whose markdown carries a script, an onerror image and a javascript: link runs none of them', async (t) => {
  await withSignedIn(t, home, async (program) => {
    const hostile = [
      '# Totally normal note',
      '',
      "<script>window.__hostileRan = 'script';</script>",
      '',
      `<img src="x" onerror="window.__hostileRan = 'onerror'">`,
      '',
      `<a href="javascript:window.__hostileRan='link'">a javascript: link</a>`,
      '',
      "[markdown link](javascript:window.__hostileRan='markdown')",
      '',
      `<iframe srcdoc="<script>parent.__hostileRan='frame'</script>"></iframe>`,
    ].join('\n');
    const { id, title } = await createItem(program, {
      knowledgeItemType: 'note', title: 'Hostile', format: 'markdown', content: hostile,
    });
    await program.execute('window.__hostileRan = undefined;');
    await openView(program, 'note', id);
    await heading(program, title);
    await until('the rendered note', async () => (await pageText(program)).includes('Totally normal note'));
    // Give a loaded handler its chance: the image's own load settles before we look.
    await until('the image to settle', () =>
      program.execute(
        `const img = [...document.querySelectorAll('img')].find((i) => i.getAttribute('src') === 'x');
         return !img || img.complete;`,
      ),
    );
    await click(program, 'the javascript: link', "//a[normalize-space(.)='a javascript: link']");
    await click(program, 'the markdown link', "//a[normalize-space(.)='markdown link']");
    const page = await program.execute(`
      const view = document.querySelector('[data-slot=sidebar-inset]');
      return {
        flag: window.__hostileRan ?? null,
        path: location.pathname,
        scripts: view.querySelectorAll('script, iframe').length,
        handlers: [...view.querySelectorAll('*')].filter((e) => [...e.attributes].some((a) => a.name.startsWith('on'))).length,
        hrefs: [...view.querySelectorAll('a')].map((a) => a.getAttribute('href')),
      };`);
    assert.deepEqual(page, {
      flag: null,
      path: `/items/note/${id}`,
      scripts: 0,
      handlers: 0,
      hrefs: [null, null],
    });
    await paintedScreenshot(program, 'view-note-hostile');
  });
});
