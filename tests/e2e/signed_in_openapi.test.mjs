// The OpenAPI view in the real window: a specification whose references name addresses on
// this machine (which the page's policy allows) is shown without a request reaching them,
// a specification that names no server shows none and a relative one as written, Ctrl+K
// there opens only the command palette, and leaving the view leaves the page as it found it.

import assert from 'node:assert/strict';
import { createServer } from 'node:http';
import { once } from 'node:events';
import { after, before, test } from 'node:test';

import { until } from './harness.mjs';
import { CONTROL, ESCAPE, click, pageText, paintedScreenshot, pressChord } from './page.mjs';
import { SignedInHome, devUser, invokeOk, withSignedIn } from './signed_in.mjs';

// Records every request, on IPv4 and (when the machine has it) IPv6 loopback, one port.
class Listener {
  static async start() {
    const listener = new Listener();
    const first = listener.#server();
    first.listen(0, '127.0.0.1');
    await once(first, 'listening');
    listener.port = first.address().port;
    const second = listener.#server();
    second.listen(listener.port, '::1');
    await Promise.race([once(second, 'listening'), once(second, 'error')]);
    return listener;
  }

  requests = [];
  #servers = [];

  #server() {
    const server = createServer((request, response) => {
      this.requests.push(request.url);
      response.writeHead(200, { 'content-type': 'application/json', 'access-control-allow-origin': '*' });
      response.end('{"type": "string", "description": "fetched from outside"}');
    });
    server.on('error', () => {});
    this.#servers.push(server);
    return server;
  }

  // Resolves once the listener has received `path`.
  received(path) {
    return until(`${path} at the listener`, () => this.requests.includes(path));
  }

  async stop() {
    await Promise.all(this.#servers.map((server) => new Promise((resolve) => server.close(resolve))));
  }
}

let home;
let listener;
before(async () => {
  listener = await Listener.start();
  home = await SignedInHome.start();
});
after(async () => {
  await home?.stop();
  await listener?.stop();
});

const specification = (origin) => ({
  openapi: '3.1.0',
  info: { title: 'Remote Refs', version: '1.0.0', description: { $ref: `${origin}/info.json` } },
  paths: {
    '/pets': {
      get: {
        summary: 'List pets',
        responses: {
          200: {
            description: 'A list of pets',
            content: {
              'application/json': {
                schema: { type: 'array', items: { $ref: '#/components/schemas/Pet' } },
                examples: { remote: { externalValue: `${origin}/example.json` } },
              },
            },
          },
        },
      },
    },
    '/owners': { $ref: `${origin}/owners.json` },
  },
  components: {
    schemas: {
      Pet: {
        type: 'object',
        properties: {
          name: { type: 'string', description: 'The name inside the document' },
          owner: { $ref: `${origin}/owner.json` },
          tag: { $ref: `${origin}/schemas.json#/Tag` },
        },
      },
    },
  },
});

// A specification of one operation, `summary`, on the server `url`.
const oneOperation = (title, summary, url) => ({
  openapi: '3.1.0',
  info: { title, version: '1.0.0' },
  servers: [{ url }],
  paths: { '/pets': { get: { summary, responses: { 200: { description: 'Pets' } } } } },
});

// An OpenAPI item of `specification`, or with `fields` an item of another kind; its id.
async function createItem(program, title, specification, fields) {
  const unique = `${title} ${Date.now()}`;
  await invokeOk(program, 'create_knowledge_item', {
    request: {
      userId: devUser.sub, tags: [], title: unique,
      ...(fields ?? { knowledgeItemType: 'openapi', format: 'json', content: JSON.stringify(specification) }),
    },
  });
  const items = await invokeOk(program, 'get_knowledge_items', {
    userId: devUser.sub, limit: 100, offset: 0, filters: {},
  });
  return items.find((item) => item.title === unique).id;
}

const navigate = (program, path) =>
  program.execute(`history.pushState({}, '', arguments[0]); dispatchEvent(new PopStateEvent('popstate'));`, [path]);

async function view(program, id, ...texts) {
  await navigate(program, `/items/openapi/${id}`);
  for (const text of texts) {
    await until(`${text} in the reference`, async () => (await pageText(program)).includes(text));
  }
}

// The reference's search button, by the text it gives screen readers.
const openSearch = "//button[.//*[normalize-space(.)='Open Search']]";

const serverLabelShown = (program) =>
  program.execute(
    `return [...document.querySelectorAll('.scalar-app label')].some(
       (label) => label.textContent.trim() === 'Server' && label.getClientRects().length > 0);`,
  );

test('references that name addresses stay unresolved and nothing is requested', async (t) => {
  await withSignedIn(t, home, async (program) => {
    const origin = `http://localhost:${listener.port}`;
    const id = await createItem(program, 'Remote Refs', specification(origin));
    await view(program, id, 'Remote Refs', 'List pets', 'A list of pets');
    await paintedScreenshot(program, 'openapi-remote-refs');
    // The reference has read the whole document before it shows it: any request it made is
    // sent before this one from the page.
    await program.executeAsync(
      'const [url, done] = arguments; fetch(url).then(() => done(), () => done());',
      [`${origin}/after-the-view`],
    );
    await listener.received('/after-the-view');
    assert.deepEqual(listener.requests, ['/after-the-view']);
    assert.ok(!(await pageText(program)).includes('fetched from outside'));
    // No server named: none shown, and not the page's own origin.
    assert.equal(await serverLabelShown(program), false);
    assert.ok(!(await pageText(program)).includes('app://localhost'));
  });
});

test('a relative server shows as written, and a request body that cannot be resolved hides nothing else', async (t) => {
  await withSignedIn(t, home, async (program) => {
    const id = await createItem(program, 'Relative', {
      openapi: '3.1.0',
      info: { title: 'Relative', version: '1.0.0' },
      servers: [{ url: '/api/v3' }],
      paths: {
        '/pets': {
          get: { summary: 'List relative pets', responses: { 200: { description: 'Pets' } } },
          post: {
            summary: 'Add a pet',
            requestBody: { $ref: '#/components/requestBodies/Missing' },
            responses: { 201: { description: 'Added' } },
          },
        },
      },
    });
    await view(program, id, 'List relative pets', 'Add a pet', 'curl /api/v3/pets');
    const shownServers = await program.execute(
      `return [...document.querySelectorAll('.scalar-app .sr-only')]
         .filter((label) => label.textContent === 'Server:').map((label) => label.nextElementSibling?.textContent);`,
    );
    assert.deepEqual(shownServers, ['/api/v3']);
    assert.ok(!(await pageText(program)).includes('app://localhost'));
  });
});

test('a named server is still shown', async (t) => {
  await withSignedIn(t, home, async (program) => {
    const id = await createItem(program, 'Served', oneOperation('Served', 'List served pets', 'https://api.example.com/v1'));
    await view(program, id, 'List served pets', 'https://api.example.com/v1');
    assert.equal(await serverLabelShown(program), true);
  });
});

test('Ctrl+K on the view opens the command palette and not the reference search', async (t) => {
  await withSignedIn(t, home, async (program) => {
    const id = await createItem(program, 'Searchable', specification(`http://localhost:${listener.port}`));
    await view(program, id, 'List pets');
    await pressChord(program, CONTROL, 'k');
    await until('the command palette', () =>
      program.execute(`return [...document.querySelectorAll('[role=dialog]')].some(
        (dialog) => dialog.textContent.includes('Command Palette') && dialog.textContent.includes('Create New'));`),
    );
    await program.executeAsync(
      'const done = arguments[0]; requestAnimationFrame(() => requestAnimationFrame(() => done()));',
    );
    const searchShown = () =>
      program.execute(
        `const search = document.querySelector('[role=dialog][aria-label="Search"]');
         return !!search && search.getClientRects().length > 0;`,
      );
    assert.equal(await searchShown(), false);
    await paintedScreenshot(program, 'openapi-ctrl-k');
    await pressChord(program, ESCAPE);
    await until('the command palette closed', () =>
      program.execute(`return ![...document.querySelectorAll('[role=dialog]')].some(
        (dialog) => dialog.textContent.includes('Command Palette'));`),
    );
    // The reference's own search still opens from its button, which names no key for it.
    const hint = await program.execute(
      `const button = document.evaluate(arguments[0], document, null, 9, null).singleNodeValue;
       return { kbd: !!button.querySelector('kbd'), text: button.textContent };`,
      [openSearch],
    );
    assert.equal(hint.kbd, false);
    assert.doesNotMatch(hint.text, /Keyboard Shortcut|Control|Command|⌃|⌘/);
    await click(program, 'the reference search button', openSearch);
    await until('the reference search', searchShown);
  });
});

// What the page holds beside the interface: its style sheets with their rules, the elements
// of its head and its body, the attributes of its root and body, and the listeners on the
// window, the document and the body that code loaded after the interface's own script has
// registered from here on and not taken off again.
const watchListeners = `
  window.__listeners = new Map();
  const entry = new URL(document.querySelector('script[type=module][src]').src).pathname;
  const fromLaterCode = () =>
    (new Error().stack.match(/[/]assets[/][^ :)]+[.]js/g) ?? []).some((file) => file !== entry);
  for (const [name, target] of [['window', window], ['document', document], ['body', document.body]]) {
    const add = target.addEventListener;
    const remove = target.removeEventListener;
    const keyOf = (type, listener, options) =>
      [name, type, typeof options === 'boolean' ? options : !!options?.capture].join(' ');
    target.addEventListener = function (type, listener, options) {
      if (listener && !options?.once && fromLaterCode()) {
        const key = keyOf(type, listener, options);
        const entries = __listeners.get(listener) ?? new Set();
        entries.add(key);
        __listeners.set(listener, entries);
        options?.signal?.addEventListener('abort', () => entries.delete(key));
      }
      return add.call(this, type, listener, options);
    };
    target.removeEventListener = function (type, listener, options) {
      __listeners.get(listener)?.delete(keyOf(type, listener, options));
      return remove.call(this, type, listener, options);
    };
  }`;

const pageState = (program) =>
  program.execute(`
    const describe = (e) => [e.tagName, e.id, e.getAttribute('rel'), e.getAttribute('href')].filter(Boolean).join(' ');
    const attributes = (e) => [...e.attributes].map((a) => a.name + '=' + a.value).sort();
    return {
      sheets: [...document.styleSheets, ...document.adoptedStyleSheets].map((sheet) => sheet.cssRules.length),
      head: [...document.head.children].map(describe),
      body: [...document.body.children].map(describe),
      root: attributes(document.documentElement),
      bodyAttributes: attributes(document.body),
      listeners: [...(window.__listeners?.values() ?? [])].flatMap((keys) => [...keys]).sort(),
    };`);

const toDashboard = async (program) => {
  await navigate(program, '/');
  await until('the dashboard without the reference', () =>
    program.execute(`return !document.querySelector('.scalar-app') && document.body.innerText.includes('Knowledge Hub');`),
  );
};

test('leaving the view takes out all it added to the page, and a later view is styled again', async (t) => {
  await withSignedIn(t, home, async (program) => {
    const id = await createItem(program, 'Left behind', oneOperation('Left behind', 'List pets to leave', 'https://api.example.com/v1'));
    const noteId = await createItem(program, 'Beside the reference', null, { knowledgeItemType: 'note', content: 'A note.' });
    await until('the dashboard', async () => (await pageText(program)).includes('Knowledge Hub'));
    await program.execute(watchListeners);
    // The page as another view leaves it: the dashboard mounts again with its own listeners.
    await navigate(program, `/items/note/${noteId}`);
    await until('the note', async () => (await pageText(program)).includes('A note.'));
    await toDashboard(program);
    const before = await pageState(program);
    const referenceStyled = () =>
      program.execute(
        `const app = document.querySelector('.scalar-app');
         return !!app && getComputedStyle(app).getPropertyValue('--scalar-font').trim() !== '';`,
      );
    for (const visit of [1, 2]) {
      await view(program, id, 'List pets to leave');
      await until(`the reference styled on visit ${visit}`, referenceStyled);
      // Its search dialog, a tooltip and keys typed in it leave their own traces.
      await click(program, 'the reference search button', openSearch);
      await until('the reference search', () =>
        program.execute(`return !!document.querySelector('[role=dialog][aria-label="Search"]');`),
      );
      await pressChord(program, 'p');
      await pressChord(program, ESCAPE);
      await until('the reference search closed', () =>
        program.execute(`return !document.querySelector('[role=dialog][aria-label="Search"]');`),
      );
      await toDashboard(program);
      // The reference's last pieces go in a task after it has.
      await program.executeAsync('const done = arguments[0]; setTimeout(() => setTimeout(done, 0), 0);');
      assert.deepEqual(await pageState(program), before, `the page after visit ${visit}`);
    }
  });
});
