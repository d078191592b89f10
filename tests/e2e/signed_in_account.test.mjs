// The user menu, the account and settings pages, the dashboard and the right sidebar in
// the real window, signed in through the development sign-in service. The update check
// runs in a build whose compiled-in update server is one this file serves.
import assert from 'node:assert/strict';
import { readFile } from 'node:fs/promises';
import { createServer } from 'node:https';
import path from 'node:path';
import { after, before, test } from 'node:test';

import { until, withProgram } from './harness.mjs';
import { CONTROL, ESCAPE, click, pageText, pressChord } from './page.mjs';
import { SignedInHome, devUser, withSignedIn } from './signed_in.mjs';

const byRole = (role, name) => `//*[@role='${role}'][normalize-space(.)='${name}']`;
// WebKitWebDriver calls the trigger in the sidebar's footer hidden, though it is in plain view.
const menuTrigger = `//button[@aria-label='User menu for ${devUser.name}']`;
const updateButton = "//*[@role='menu']//button[@aria-label='Check for updates']";

const textShows = (program, text) => async () => (await pageText(program)).includes(text);

// A closing menu stays in the page for its exit animation.
const menuOpen = (program) =>
  program.execute(`return !!document.querySelector('[role=menu][data-state=open]');`);

// A click that lands while the layout is still settling (a route change, a menu's exit
// animation that keeps pointer events off the page) can go unheard; click again until the
// menu is there.
async function openUserMenu(program) {
  await until('the user menu', async () => {
    if (await menuOpen(program)) return true;
    const settled = await program.execute(
      `return !document.querySelector('[role=menu]') && document.body.style.pointerEvents !== 'none';`,
    );
    if (settled) await click(program, 'the user menu trigger', menuTrigger, { shown: false });
    await until('the menu after a click', () => menuOpen(program), 3000).catch(() => false);
    return menuOpen(program);
  });
}

async function closeMenu(program) {
  await pressChord(program, ESCAPE);
  await until('the menu to close', () => program.execute(`return !document.querySelector('[role=menu]');`));
}

const updateButtonState = (program) =>
  program.execute(`
    const button = [...document.querySelectorAll('[role=menu] button')]
      .find((b) => b.getAttribute('aria-label') === 'Check for updates');
    return button && { disabled: button.getAttribute('aria-disabled') === 'true',
                       spinning: button.querySelector('svg').classList.contains('animate-spin') };`);

// An update server that answers every check with 204 (no newer version), holding each
// answer until the test releases it, so the window can be seen while the check runs.
async function startUpdateServer(certificateDir, port) {
  const requests = [];
  let release;
  let released = new Promise((resolve) => (release = resolve));
  const server = createServer(
    {
      key: await readFile(path.join(certificateDir, 'server.key')),
      cert: await readFile(path.join(certificateDir, 'server.pem')),
    },
    async (request, response) => {
      requests.push(request.url);
      await released;
      response.writeHead(204).end();
    },
  );
  // Another build's run of this file may still hold the port for a moment.
  await until(`port ${port} for the update server`, () =>
    new Promise((resolve) => {
      server.once('error', () => resolve(false));
      server.listen(port, '127.0.0.1', () => resolve(true));
    }),
  );
  return {
    requests,
    release: () => release(),
    stop: () => new Promise((resolve) => server.close(resolve)),
  };
}

let signedInHome;
before(async () => {
  signedInHome = await SignedInHome.start();
});
after(async () => {
  await signedInHome?.stop();
});

test('the dashboard, and the user menu with the application version', async (t) => {
  await withSignedIn(t, signedInHome, async (program) => {
    await until('the dashboard', textShows(program, 'Recently Updated'));
    const dashboard = await pageText(program);
    for (const text of ['Knowledge Hub', 'Create New', 'Total Items', '59', 'Popular Tags', 'Item Types']) {
      assert.ok(dashboard.includes(text), `the dashboard shows ${text}`);
    }
    await program.screenshot('dashboard');

    await openUserMenu(program);
    await until('the version row', textShows(program, 'App version 0.1.31'));
    const menu = await program.execute(`return document.querySelector('[role=menu]').innerText;`);
    for (const entry of [devUser.name, devUser.email, 'Account', 'Settings', 'Log Out']) {
      assert.ok(menu.includes(entry), `the menu holds ${entry}: ${menu}`);
    }
    // No analytics host answers here, so the flag reads as off.
    assert.ok(!menu.includes('Upgrade to Pro'), menu);
    assert.deepEqual(await updateButtonState(program), { disabled: false, spinning: false });
    await program.screenshot('user-menu-open');
    await closeMenu(program);
  });
});

test('Account and Settings open their pages from the menu', async (t) => {
  await withSignedIn(t, signedInHome, async (program) => {
    await openUserMenu(program);
    await click(program, 'the menuitem Account', byRole('menuitem', 'Account'));
    await until('the account page', textShows(program, 'Manage your account details and subscription'));
    assert.equal(await program.execute('return location.pathname;'), '/account');
    assert.equal(
      await program.execute(`return document.querySelector('main h1').textContent;`),
      'Account',
    );

    await openUserMenu(program);
    await click(program, 'the menuitem Settings', byRole('menuitem', 'Settings'));
    await until('the settings page', textShows(program, 'Manage your account settings and preferences'));
    const tabs = await program.execute(
      `return [...document.querySelectorAll('main [role=tab]')].map((tab) => tab.textContent);`,
    );
    assert.deepEqual(tabs, ['AI & Models', 'Local Models']);
  });
});

test("the right sidebar's three tabs show their panels", async (t) => {
  await withSignedIn(t, signedInHome, async (program) => {
    await pressChord(program, CONTROL, 'b');
    await until('the context sidebar to open', () =>
      program.execute(
        `return document.querySelector('[data-slot=sidebar][data-side=right]').dataset.state === 'expanded';`,
      ),
    );
    const sidebarText = () =>
      program.execute(`return document.querySelector('[data-testid=context-sidebar]').innerText;`);
    const sidebarShows = (text) => async () => (await sidebarText()).includes(text);

    await until('the assistant', sidebarShows('AI Assistant'));
    await until("the assistant's first reply", sidebarShows('To roll back a migration safely'));
    assert.match(await sidebarText(), /Using GPT-4o/);

    await click(program, 'the tab History', byRole('tab', 'History'));
    await until('the history', sidebarShows('Caching API responses'));
    assert.match(await sidebarText(), /AI Chats[\s\S]*Searches/);
    assert.match(await sidebarText(), /30m ago/);

    await click(program, 'the tab Activity', byRole('tab', 'Activity'));
    await until('the activity', sidebarShows('Edited useDebounce hook'));
    assert.match(await sidebarText(), /today/i);
    await program.screenshot('context-sidebar-activity');
  });
});

test('Check for updates against a local server answering 204 shows "No Updates Available"', async (t) => {
  const port = Number(process.env.QUILLMARK_LOCAL_UPDATES_PORT);
  const binary = process.env.QUILLMARK_LOCAL_UPDATES_PROGRAM;
  if (!port || !binary) {
    t.skip('the build with a local update server is not configured');
    return;
  }
  const updates = await startUpdateServer(signedInHome.signin.dir, port);
  try {
    await withSignedIn(t, signedInHome, { binary, dialogAnswers: ['ok'] }, async (program) => {
      await openUserMenu(program);
      // As with the menu's trigger, a click during the menu's opening animation can go
      // unheard: click again while no check has started.
      await until('the check at the update server', async () => {
        if (updates.requests.length > 0) return true;
        const dialogs = await program.shownDialogs();
        if (dialogs.length > 0) throw new Error(`a check ended elsewhere: ${JSON.stringify(dialogs)}`);
        if (!(await updateButtonState(program))?.disabled) await click(program, 'the update check', updateButton);
        await until('the request', () => updates.requests.length > 0, 2000).catch(() => {});
        return updates.requests.length > 0;
      });
      assert.deepEqual(updates.requests, ['/check/Quillmark/quillmark-app/linux/x86_64/0.1.31']);
      await until('the running check in the menu', async () => {
        const state = await updateButtonState(program);
        return state?.disabled && state.spinning;
      });

      updates.release();
      const shown = await until('the dialog', async () => {
        const dialogs = await program.shownDialogs();
        return dialogs.length > 0 && dialogs;
      });
      assert.equal(shown.length, 1, JSON.stringify(shown));
      assert.equal(shown[0].type, 'message');
      assert.equal(shown[0].title, 'No Updates Available');
      assert.equal(shown[0].text, "Quillmark\nApp Version 0.1.31\n\nYou're up to date!");

      await until('the button usable again', async () => {
        const state = await updateButtonState(program);
        return state && !state.disabled && !state.spinning;
      });
      assert.ok((await pageText(program)).includes('App version 0.1.31'));
      assert.equal(updates.requests.length, 1, 'one check for one click');
    });
  } finally {
    updates.release();
    await updates.stop();
  }
});

// Last: it ends the session that the tests above share.
test('Log Out returns to the login page, and a restart shows it again', async (t) => {
  await withSignedIn(t, signedInHome, async (program) => {
    await openUserMenu(program);
    await click(program, 'the menuitem Log Out', byRole('menuitem', 'Log Out'));
    await until('the login page', async () =>
      (await program.execute('return location.pathname;')) === '/login' &&
      (await pageText(program)).includes('Sign in securely'),
    );
  });

  await withProgram(t, signedInHome.options(), async (program) => {
    await until('the login page after the restart', textShows(program, 'Sign in securely'));
    // The silent restore asks for exactly this; with no token kept it cannot sign in.
    const reply = await program.invoke('refresh_access_token', {
      config: { domain: 'localhost:8443', clientId: 'quillmark-dev-client' },
    });
    assert.deepEqual(reply, { ok: false, error: 'Refresh token not found', type: 'string' });
    assert.equal(await program.execute('return location.pathname;'), '/login');
    assert.ok(!(await program.execute(`return !!document.querySelector('[data-slot=sidebar-inset]');`)));
  });
});
