// Sign-in in the real window against the development sign-in service, with a test
// browser as the desktop's default handler for web addresses. Login binds the loopback
// ports 8000-8002 and the service its fixed port, so CTest runs this file alone.

import assert from 'node:assert/strict';
import { readFile, stat } from 'node:fs/promises';
import path from 'node:path';
import { after, before, test } from 'node:test';

import { until, withProgram } from './harness.mjs';
import { CONTROL, ESCAPE, clickButton, pressChord } from './page.mjs';
import { DevSignin, homeWithTestBrowser, signinDomain } from './signin_env.mjs';

const onLoginPage = (program) =>
  program.execute(
    `return location.pathname === '/login'
       && document.body.innerText.includes('Sign in securely');`,
  );

// Signed in and inside the layout: the header's trigger, both sidebars, and the user
// menu of the service's test user.
const inLayout = (program) =>
  program.execute(
    `return location.pathname === '/'
       && !!document.querySelector('[data-slot=sidebar-inset] header [data-sidebar=trigger]')
       && !!document.querySelector('[aria-label="User menu for Dev User"]');`,
  );

// Each sidebar's own state, and how wide it is on screen.
const sidebars = (program) =>
  program.execute(`
    const side = (name) => {
      const sidebar = document.querySelector('[data-slot=sidebar][data-side=' + name + ']');
      const gap = sidebar.querySelector('[data-slot=sidebar-gap]');
      return { state: sidebar.dataset.state, width: Math.round(gap.getBoundingClientRect().width) };
    };
    return { left: side('left'), right: side('right') };`);

function pngSize(png) {
  return { width: png.readUInt32BE(16), height: png.readUInt32BE(20) };
}

let signin;
let browserHome;

before(async () => {
  signin = await DevSignin.start();
  browserHome = await homeWithTestBrowser(signin.caFile);
});

after(async () => {
  await browserHome?.remove();
  await signin?.stop();
});

const programOptions = () => ({ home: browserHome.home, env: { CURL_CA_BUNDLE: signin.caFile } });

test('a first start signs in through the browser and lands in the layout', async (t) => {
  await withProgram(t, programOptions(), async (program) => {
    await until('the login page', () => onLoginPage(program));
    assert.deepEqual(await browserHome.visits(), [], 'no browser before the button');

    await clickButton(program, 'Sign in securely');
    await until('the signed-in layout', () => inLayout(program), 60000).catch(async (error) => {
      error.message += `\nbrowser visits: ${JSON.stringify(await browserHome.visits())}`;
      throw error;
    });

    const visits = await browserHome.visits();
    assert.equal(visits.length, 1, JSON.stringify(visits));
    const [visit] = visits;
    assert.equal(visit.error, undefined, JSON.stringify(visit));
    const authorize = new URL(visit.address);
    assert.equal(`${authorize.host}${authorize.pathname}`, `${signinDomain}/authorize`);
    assert.equal(authorize.searchParams.get('client_id'), 'quillmark-dev-client');
    assert.match(visit.redirect, /^http:\/\/localhost:800[0-2]\/callback\?code=/);
    assert.equal(visit.title, 'Authentication Successful - Quillmark');
    assert.equal(visit.callbackStatus, 200);

    const rect = await program.command('GET', '/window/rect');
    assert.deepEqual([rect.width, rect.height], [1200, 800]);
    const file = await program.screenshot('signed-in-layout');
    assert.deepEqual(pngSize(await readFile(file)), { width: 1200, height: 800 });
  });
});

test('a restart restores the session without the browser', async (t) => {
  await withProgram(t, programOptions(), async (program) => {
    await until('the signed-in layout', () => inLayout(program));
    assert.equal((await browserHome.visits()).length, 1, 'the browser was not opened again');
  });
});

// As the next scripts/run.sh does: the program has ended, the service ends and starts anew.
test('a restart of the sign-in service too restores the session without the browser', async (t) => {
  const kept = await stat(path.join(signin.dir, 'refresh-tokens.json'));
  assert.equal(kept.mode & 0o777, 0o600, 'the refresh tokens are for the owner only');
  await signin.restart();
  await withProgram(t, programOptions(), async (program) => {
    await until('the signed-in layout', () => inLayout(program));
    assert.equal((await browserHome.visits()).length, 1, 'the browser was not opened again');
    await program.screenshot('signed-in-after-service-restart');
  });
});

test('signed in, Ctrl+K opens the palette and Ctrl+B toggles both sidebars', async (t) => {
  await withProgram(t, programOptions(), async (program) => {
    await until('the signed-in layout', () => inLayout(program));

    await t.test('Ctrl+K and Escape', async () => {
      await pressChord(program, CONTROL, 'k');
      await until('the palette', () =>
        program.execute("return !!document.querySelector('[cmdk-input]');"),
      );
      const palette = await program.execute(
        "return document.querySelector('[cmdk-root]').innerText;",
      );
      assert.match(palette, /Create New/);
      assert.match(palette, /Code Snippet\s*Ctrl\+Shift\+C/);
      await pressChord(program, ESCAPE);
      await until('the palette to close', () =>
        program.execute("return !document.querySelector('[cmdk-input]');"),
      );
    });

    await t.test('Ctrl+B twice', async () => {
      const start = await sidebars(program);
      assert.equal(start.left.state, 'expanded');
      assert.equal(start.right.state, 'collapsed');

      await pressChord(program, CONTROL, 'b');
      // Both widths animate; wait until they have settled.
      const toggled = await until('both sidebars to toggle', async () => {
        const now = await sidebars(program);
        const left = now.left.state === 'collapsed' && now.left.width < 60;
        const right = now.right.state === 'expanded' && now.right.width === 320;
        return left && right ? now : null;
      });
      assert.ok(toggled.left.width > 0, 'the icon rail stays');

      await pressChord(program, CONTROL, 'b');
      await until('both sidebars back', async () => {
        const now = await sidebars(program);
        const left = now.left.state === 'expanded' && now.left.width === 320;
        return left && now.right.state === 'collapsed' && now.right.width === 0;
      });
    });
  });
});
