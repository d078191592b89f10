import assert from 'node:assert/strict';
import { test } from 'node:test';

import { withProgram } from './harness.mjs';

// The icons and images the shell serves beside the interface, with the type it sends and
// the first bytes of each (PNG, ICO with PNG entries, SVG, JSON).
const files = [
  ['/favicons/favicon.svg', 'image/svg+xml', '<svg'],
  ['/dark-bg-no-text.svg', 'image/svg+xml', '<svg'],
  ['/favicons/favicon-96x96.png', 'image/png', '\x89PNG'],
  ['/favicons/apple-touch-icon.png', 'image/png', '\x89PNG'],
  ['/favicons/web-app-manifest-192x192.png', 'image/png', '\x89PNG'],
  ['/favicons/web-app-manifest-512x512.png', 'image/png', '\x89PNG'],
  ['/favicons/favicon.ico', 'image/vnd.microsoft.icon', '\x00\x00\x01\x00\x03\x00'],
  ['/favicons/site.webmanifest', 'text/html', '{'],
];

test('the entry document, its icon and the eight icon and image files', async (t) => {
  await withProgram(t, {}, async (program) => {
    await program.waitForPage();
    const page = await program.fetchFromPage('/index.html');
    assert.match(page.text, /<html lang="en" class="min-h-full">/);
    assert.match(page.text, /<link rel="icon" type="image\/svg\+xml" href="\/favicons\/favicon.svg"/);

    const answers = await program.executeAsync(
      `const [files, done] = arguments;
       Promise.all(files.map(async ([path]) => {
         const r = await fetch(path);
         const bytes = new Uint8Array(await r.arrayBuffer());
         return [path, r.status, r.headers.get('content-type'),
                 String.fromCharCode(...bytes.slice(0, 6)), bytes.length];
       })).then(done, (e) => done(String(e)));`,
      [files],
    );
    for (const [[path, type, start], [, status, contentType, head, length]] of files.map(
      (file, i) => [file, answers[i]],
    )) {
      assert.equal(status, 200, path);
      assert.equal(contentType, type, path);
      assert.ok(head.startsWith(start), `${path} starts with ${JSON.stringify(head)}`);
      assert.ok(length > 100, `${path} holds ${length} bytes`);
    }
    const manifest = JSON.parse((await program.fetchFromPage('/favicons/site.webmanifest')).text);
    assert.deepEqual(
      manifest.icons.map((icon) => icon.src),
      ['web-app-manifest-192x192.png', 'web-app-manifest-512x512.png'],
    );
  });
});

test('with the placeholder analytics key the analytics client loads nothing', async (t) => {
  await withProgram(t, {}, async (program) => {
    await program.waitForPage();
    await program.execute('return true;');
    // The page is up, so the client would have been started and asked for its scripts.
    const outside = await program.execute(
      `return [...document.querySelectorAll('script[src]')].map((s) => s.src)
         .concat(performance.getEntriesByType('resource').map((e) => e.name))
         .filter((url) => !url.startsWith('app://localhost/'));`,
    );
    assert.deepEqual(outside, []);
  });
});
