// Whole flows through the signed-in screens as a person meets them, where the pieces
// built one by one met badly: what the keyboard reaches and what stays readable.

import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';

import { until } from './harness.mjs';
import { CONTROL, ENTER, byButton, click, find, menuItem, pressChord, waitFor } from './page.mjs';
import { SignedInHome, devUser, invokeOk, withSignedIn } from './signed_in.mjs';

let home;
before(async () => (home = await SignedInHome.start()));
after(async () => home?.stop());

const TAB = '\uE004';

// Where each of `presses` Tab presses from the top of the page puts the focus: whether it
// lies inside the context sidebar, and the control's name.
async function tabWalk(program, presses) {
  await program.execute('document.activeElement?.blur();');
  const stops = [];
  for (let i = 0; i < presses; i++) {
    await pressChord(program, TAB);
    stops.push(
      await program.execute(
        `const a = document.activeElement;
         return { inContext: !!a?.closest('[data-testid=context-sidebar]'),
                  name: a?.getAttribute('aria-label') || a?.getAttribute('placeholder') || a?.textContent.trim() };`,
      ),
    );
  }
  return stops;
}

const contextState = (program) =>
  program.execute(
    `const e = document.querySelector('[data-testid=context-sidebar]');
     return { collapsed: e.dataset.collapsed, visibility: getComputedStyle(e).visibility };`,
  );

test('the closed context sidebar keeps its controls out of the tab order', async (t) => {
  await withSignedIn(t, home, async (program) => {
    assert.equal((await contextState(program)).collapsed, 'true');
    // Enough presses to go round the whole page once.
    const closed = await tabWalk(program, 45);
    assert.deepEqual(
      closed.filter((stop) => stop.inContext).map((stop) => stop.name),
      [],
      'focus went into the closed, invisible sidebar',
    );

    // Opened (the kit's shortcut), its controls are reachable again.
    await program.execute('document.activeElement?.blur();');
    await pressChord(program, CONTROL, 'b');
    await until('the context sidebar to open', async () => {
      const { collapsed, visibility } = await contextState(program);
      return collapsed === 'false' && visibility === 'visible';
    });
    const open = await tabWalk(program, 45);
    assert.ok(
      open.some((stop) => stop.inContext && stop.name === 'Ask a question...'),
      JSON.stringify(open),
    );
  });
});

test('the search results header shows its whole count and query', async (t) => {
  await withSignedIn(t, home, async (program) => {
    await invokeOk(program, 'create_knowledge_item', {
      request: { userId: devUser.sub, knowledgeItemType: 'note', title: 'Pets notes', content: 'cats', tags: [] },
    });
    const field = await waitFor(program, 'the search field', "//input[@placeholder='Search...']");
    await program.command('POST', `/element/${field}/click`, {});
    await program.command('POST', `/element/${field}/value`, { text: 'pets' });
    const header = await until('the results header', () =>
      program.execute(
        `const span = [...document.querySelectorAll('span')].find((s) => /results? for "pets"/.test(s.textContent));
         return span && { text: span.textContent, overflow: span.scrollWidth - span.clientWidth };`,
      ),
    );
    assert.equal(header.overflow, 0, `"${header.text}" is cut off`);
    // "Browse all items" is still there beside or under it.
    await find(program, "//button[normalize-space(.)='Browse all items']");
  });
});

// Keys typed one after another, about as fast as a quick typist, into whatever has the focus.
async function typeAtOnce(program, text) {
  const actions = [...text].flatMap((value) => [
    { type: 'keyDown', value },
    { type: 'keyUp', value },
    { type: 'pause', duration: 30 },
  ]);
  await program.command('POST', '/actions', { actions: [{ type: 'key', id: 'keyboard', actions }] });
  await program.command('DELETE', '/actions');
}

test('a dialog opened from a menu keeps every key typed at once', async (t) => {
  await withSignedIn(t, home, async (program) => {
    await click(program, 'the project switcher', byButton('All Projects'));
    await click(program, 'the menu item Add project', menuItem('Add project'));
    // No wait for the dialog nor a click into its field: the closing menu's animation
    // outlasts the first keys.
    await typeAtOnce(program, 'Bar project');
    await pressChord(program, ENTER);
    const names = await until('the stored project', async () => {
      const projects = await invokeOk(program, 'get_projects', { userId: devUser.sub });
      return projects.length > 0 && projects.map((project) => project.name);
    });
    assert.deepEqual(names, ['Bar project']);
  });
});
