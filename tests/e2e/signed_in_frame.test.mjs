import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';

import { until } from './harness.mjs';
import { clickAt } from './page.mjs';
import { SignedInHome, withSignedIn } from './signed_in.mjs';

let home;
before(async () => {
  home = await SignedInHome.start();
});
after(async () => {
  await home?.stop();
});

const leftSidebarState = (program) =>
  program.execute(
    `return document.querySelector('[data-slot=sidebar][data-side=left]')?.dataset.state;`,
  );

test('the rail toggles across its whole strip; the kept state outlives a restart', async (t) => {
  await withSignedIn(t, home, async (program) => {
    assert.equal(await leftSidebarState(program), 'expanded');
    const rail = await program.execute(
      `const r = document.querySelector('[data-slot=sidebar][data-side=left] [data-sidebar=rail]')
         .getBoundingClientRect();
       return { left: r.left, right: r.right, top: r.top, bottom: r.bottom };`,
    );
    assert.equal(rail.right - rail.left, 16);
    // The outer half lies beyond the sidebar's edge: the point 2 pixels from its right end.
    const x = rail.right - 2;
    const y = (rail.top + rail.bottom) / 2;
    assert.equal(
      await program.execute(
        `return document.elementFromPoint(${x}, ${y})?.dataset.sidebar ?? null;`,
      ),
      'rail',
    );
    await clickAt(program, x, y);
    await until('the collapsed sidebar', async () => (await leftSidebarState(program)) === 'collapsed');
    assert.match(await program.execute('return document.cookie;'), /(^|; )sidebar_state=false(;|$)/);
  });

  await withSignedIn(t, home, async (program) => {
    // Nothing restores the state at start, but the cookie is still there.
    assert.equal(await leftSidebarState(program), 'expanded');
    assert.match(await program.execute('return document.cookie;'), /(^|; )sidebar_state=false(;|$)/);
  });
});

test('the page cookie jar keeps expiry and removal', async (t) => {
  await withSignedIn(t, home, async (program) => {
    const jar = await program.execute(
      `document.cookie = 'kept=1; path=/; max-age=600';
       document.cookie = 'session=2; path=/';
       document.cookie = 'gone=3; expires=Thu, 01 Jan 1970 00:00:00 GMT';
       document.cookie = 'dropped=4; max-age=600';
       document.cookie = 'dropped=; max-age=0';
       return document.cookie.split('; ').sort();`,
    );
    assert.ok(jar.includes('kept=1') && jar.includes('session=2'), JSON.stringify(jar));
    assert.ok(!jar.some((c) => c.startsWith('gone=') || c.startsWith('dropped=')), JSON.stringify(jar));
  });
  await withSignedIn(t, home, async (program) => {
    const jar = (await program.execute('return document.cookie;')).split('; ');
    assert.ok(jar.includes('kept=1'), JSON.stringify(jar));
    assert.ok(!jar.includes('session=2'), JSON.stringify(jar));
  });
});
