// The smallest window (800 x 600) with both sidebars open: each screen keeps a page wide
// enough to read, and no control's text runs out of its box. The screenshots are kept
// with the test's artifacts.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';

import { until } from './harness.mjs';
import {
  CONTROL,
  ENTER,
  ESCAPE,
  byButton,
  click,
  clickAt,
  navigate,
  paintedScreenshot,
  pressChord,
  type,
  untilText,
  waitFor,
} from './page.mjs';
import { SignedInHome, devUser, invokeOk, withSignedIn } from './signed_in.mjs';

let home;
before(async () => (home = await SignedInHome.start()));
after(async () => home?.stop());

const sidebarStates = (program) =>
  program.execute(
    `const state = (side) => document.querySelector('[data-slot=sidebar][data-side=' + side + ']')?.dataset.state;
     return { left: state('left'), right: state('right') };`,
  );

const headerTrigger = `//header${byButton('Toggle Sidebar')}`;

async function windowOf(program, width, height) {
  const rect = await program.command('POST', '/window/rect', { width, height });
  assert.deepEqual([rect.width, rect.height], [width, height]);
  await until(`the page at ${width} pixels`, () => program.execute('return innerWidth === arguments[0];', [width]));
}

async function smallestWindowWithBothSidebars(program) {
  await windowOf(program, 800, 600);
  // The kit's shortcut toggles both sidebars: the right one opens, the left one folds to
  // its rail, and the header's trigger unfolds it again. A press on the page closes the
  // right one, which lies over the page here, so the trigger is worked with the keyboard.
  await pressChord(program, CONTROL, 'b');
  await until('the right sidebar', async () => (await sidebarStates(program)).right === 'expanded');
  await type(program, 'the header trigger', headerTrigger, ENTER);
  await until('both sidebars open', async () => {
    const states = await sidebarStates(program);
    return states.left === 'expanded' && states.right === 'expanded';
  });
}

// What keeps a person from reading the page: a page area narrower than 30rem, a control
// (button, tab, link, menu entry, label, heading, badge) whose text is painted outside its
// own box, a heading with a word broken over two lines where it fits on one, and anything
// in the page that runs past the page's edge, where it is cut off, rather than scrolling
// in a box of its own. Text cut with an ellipsis on purpose counts as fitting.
const layoutFaults = (program) =>
  program.execute(`
    const faults = [];
    const describe = (e) => e.tagName.toLowerCase()
      + (typeof e.className === 'string' && e.className ? '.' + e.className.split(' ')[0] : '')
      + ' "' + e.textContent.trim().slice(0, 40) + '"';
    const inset = document.querySelector('[data-slot=sidebar-inset]').getBoundingClientRect();
    if (inset.width < 480) faults.push('the page area is ' + Math.round(inset.width) + ' pixels wide');
    const page = document.querySelector('[data-slot=sidebar-inset] [data-slot=scroll-area-viewport]');
    const pageBox = page.getBoundingClientRect();
    const shown = (e) => {
      const box = e.getBoundingClientRect();
      // Boxes of one pixel or less are the visually hidden texts for screen readers.
      return box.width > 1 && box.height > 1 && getComputedStyle(e).visibility !== 'hidden'
        && !e.closest('.sr-only, [aria-hidden=true]');
    };
    const ellipsed = (node, control) => {
      for (let e = node.parentElement; e && e !== control.parentElement; e = e.parentElement) {
        const style = getComputedStyle(e);
        if (style.textOverflow === 'ellipsis' && style.overflowX !== 'visible') return true;
      }
      return false;
    };
    const textRects = (node, start = 0, end = node.length) => {
      const range = document.createRange();
      range.setStart(node, start);
      range.setEnd(node, end);
      return [...range.getClientRects()].filter((r) => r.width > 0);
    };
    const textNodes = (root) => {
      const nodes = [];
      const walker = document.createTreeWalker(root, NodeFilter.SHOW_TEXT);
      for (let node = walker.nextNode(); node; node = walker.nextNode()) {
        if (node.textContent.trim() && !node.parentElement.closest('.sr-only')) nodes.push(node);
      }
      return nodes;
    };
    const controls = 'button, a, label, [role=tab], [role=menuitem], h1, h2, h3, [data-slot=badge]';
    for (const control of document.querySelectorAll(controls)) {
      if (!shown(control)) continue;
      const box = control.getBoundingClientRect();
      for (const node of textNodes(control)) {
        if (ellipsed(node, control)) continue;
        const out = textRects(node).find((r) => r.left < box.left - 1 || r.right > box.right + 1
          || r.top < box.top - 1 || r.bottom > box.bottom + 1);
        if (out) {
          faults.push(describe(control) + ': text at ' + Math.round(out.left) + '-' + Math.round(out.right)
            + ' in a box at ' + Math.round(box.left) + '-' + Math.round(box.right));
          break;
        }
      }
    }
    for (const heading of page.querySelectorAll('h1, h2, h3')) {
      if (!shown(heading)) continue;
      for (const node of textNodes(heading)) {
        for (const word of node.textContent.matchAll(/\S+/g)) {
          const rects = textRects(node, word.index, word.index + word[0].length);
          const width = rects.reduce((sum, r) => sum + r.width, 0);
          if (rects.length > 1 && width <= heading.getBoundingClientRect().width) {
            faults.push(describe(heading) + ': the word "' + word[0] + '" is broken over two lines');
          }
        }
      }
    }
    // A box that scrolls sideways shows the rest of its row; a fixed one is laid over the window.
    const outsideTheFlow = (e) => {
      if (getComputedStyle(e).position === 'fixed') return true;
      for (let p = e.parentElement; p && p !== page; p = p.parentElement) {
        const style = getComputedStyle(p);
        if (['auto', 'scroll'].includes(style.overflowX) || style.position === 'fixed') return true;
      }
      return false;
    };
    const cut = new Set();
    for (const element of page.querySelectorAll('*')) {
      if (!shown(element) || outsideTheFlow(element)) continue;
      const box = element.getBoundingClientRect();
      if (box.right > pageBox.right + 1 || box.left < pageBox.left - 1) {
        cut.add(element);
        // Only the outermost of what is cut off.
        if (cut.has(element.parentElement)) continue;
        faults.push(describe(element) + ': at ' + Math.round(box.left) + '-' + Math.round(box.right)
          + ', cut off by the page at ' + Math.round(pageBox.left) + '-' + Math.round(pageBox.right));
      }
    }
    return [...new Set(faults)];`);

// Each screen is shot and looked at; the faults of all of them are reported together.
async function look(program, faults, name) {
  const shot = await paintedScreenshot(program, `small-window-${name}`);
  for (const fault of await layoutFaults(program)) faults.push(`${name}: ${fault} (${shot})`);
}

test('at 800 x 600 with both sidebars open the dashboard, settings, a create page and the drawing editor are usable', async (t) => {
  await withSignedIn(t, home, async (program) => {
    await smallestWindowWithBothSidebars(program);
    const faults = [];

    await untilText(program, 'Knowledge Hub');
    await waitFor(program, 'Create New', "//button[normalize-space(.)='Create New']");
    await look(program, faults, 'dashboard');

    await navigate(program, '/settings');
    await untilText(program, 'Manage your account settings and preferences');
    await look(program, faults, 'settings');

    await navigate(program, '/items/code-snippet/create');
    await waitFor(program, 'the title field', "//input[@name='title']");
    await look(program, faults, 'create-code-snippet');

    await navigate(program, '/items/design/create');
    await waitFor(program, 'the drawing canvas', "//canvas[contains(@class, 'interactive')]", {
      enabled: false,
      timeoutMs: 60000,
    });
    await look(program, faults, 'drawing-editor');
    // The toolbar's buttons stand in one row, and the canvas keeps the rest of the page.
    const editor = await program.execute(`
      const save = [...document.querySelectorAll('button')].find((b) => b.textContent.trim() === 'Save Design');
      const boxes = [...save.parentElement.querySelectorAll('button')].map((b) => b.getBoundingClientRect())
        .filter((box) => box.width > 0);
      const tops = boxes.map((box) => box.top);
      const canvas = document.querySelector('canvas.interactive').getBoundingClientRect();
      return { oneRow: Math.max(...tops) - Math.min(...tops) < Math.min(...boxes.map((box) => box.height)),
               canvas: Math.round(canvas.height) };`);
    if (!editor.oneRow) faults.push('drawing-editor: the toolbar has more than one row');
    if (editor.canvas < 250) faults.push(`drawing-editor: the canvas is ${editor.canvas} pixels high`);

    assert.deepEqual(faults, []);
  });
});

test('at 800 x 600 the context sidebar lying over the page closes with Escape and with a click on the page', async (t) => {
  await withSignedIn(t, home, async (program) => {
    await smallestWindowWithBothSidebars(program);
    const rightState = async () => (await sidebarStates(program)).right;
    // Its controls take clicks once it has slid in.
    await until('the context sidebar in place', () =>
      program.execute(`const e = document.querySelector('[data-testid=context-sidebar]');
        return e.getBoundingClientRect().right === innerWidth && getComputedStyle(e).opacity === '1';`),
    );
    // A click inside it keeps it, and works there.
    await click(program, 'the tab History', "//*[@role='tab'][normalize-space(.)='History']");
    await waitFor(program, 'the button Clear History', byButton('Clear History'));
    assert.equal(await rightState(), 'expanded');

    await pressChord(program, ESCAPE);
    await until('Escape to close the context sidebar', async () => (await rightState()) === 'collapsed');
    assert.equal((await sidebarStates(program)).left, 'expanded', 'Escape closed the left sidebar too');

    await smallestWindowWithBothSidebars(program);
    // The page's part that the sidebar leaves uncovered, left of it.
    const point = await program.execute(`
      const page = document.querySelector('[data-slot=sidebar-inset]').getBoundingClientRect();
      const panel = document.querySelector('[data-testid=context-sidebar]').getBoundingClientRect();
      return { x: (page.left + panel.left) / 2, y: page.top + page.height / 2, covered: panel.left < page.right };`);
    assert.ok(point.covered, 'the context sidebar lies over the page');
    await clickAt(program, point.x, point.y);
    await until('a click on the page to close the context sidebar', async () => (await rightState()) === 'collapsed');
  });
});

// A title of one long word with no place to break: at 800 x 600 a file name, at 1280 x 800 an
// address.
const longTitles = [
  { width: 800, height: 600, knowledgeItemType: 'codeSnippet', slug: 'code-snippet',
    title: 'payments_gateway_deployment_production_value.yml', extra: { content: 'replicas: 3', language: 'yaml' } },
  { width: 1280, height: 800, knowledgeItemType: 'link', slug: 'link',
    title: 'https://docs.example.com/platform/gateway/configuring-v2.1',
    extra: { url: 'https://docs.example.com/platform/gateway/configuring-v2.1' } },
];

test('a long one-word title breaks, and leaves Star, Copy, Edit and More usable beside it', async (t) => {
  await withSignedIn(t, home, async (program) => {
    const faults = [];
    for (const { width, height, knowledgeItemType, slug, title, extra } of longTitles) {
      assert.equal(title.length, width === 800 ? 48 : 58);
      await invokeOk(program, 'create_knowledge_item', {
        request: { userId: devUser.sub, knowledgeItemType, title, tags: [], ...extra },
      });
      const items = await invokeOk(program, 'get_knowledge_items', { userId: devUser.sub, limit: 100, offset: 0, filters: {} });
      const { id } = items.find((item) => item.title === title);
      await windowOf(program, width, height);
      await navigate(program, `/items/${slug}/${id}`);
      const star = await waitFor(program, 'the button Star', byButton('Star'));
      const name = `view-long-title-${width}`;
      await look(program, faults, name);

      // Every line of the title stays left of the first action, within the page.
      const header = await program.execute(`
        const h1 = [...document.querySelectorAll('h1')].find((h) => h.textContent === arguments[0]);
        const range = document.createRange();
        range.selectNodeContents(h1);
        const lines = [...range.getClientRects()].filter((r) => r.width > 0);
        const actions = ['Star', 'Copy', 'Edit', 'More options'].map((label) =>
          document.querySelector('button[aria-label="' + label + '"]').getBoundingClientRect());
        const page = document.querySelector('[data-slot=sidebar-inset]').getBoundingClientRect();
        return { right: Math.max(...lines.map((r) => r.right)),
                 actionsLeft: Math.min(...actions.map((r) => r.left)),
                 actionsRight: Math.max(...actions.map((r) => r.right)), pageRight: page.right };`, [title]);
      if (header.right > header.actionsLeft) {
        faults.push(`${name}: the title runs to ${Math.round(header.right)}, under the actions from ${Math.round(header.actionsLeft)}`);
      }
      if (header.actionsRight > header.pageRight) faults.push(`${name}: the actions run out of the page`);

      // The actions answer a click: the star fills, and More opens its menu.
      await program.command('POST', `/element/${star}/click`, {});
      await waitFor(program, 'the button Unstar', byButton('Unstar'));
      await click(program, 'the button More options', byButton('More options'));
      await waitFor(program, 'the menu item Delete', "//*[@role='menuitem'][normalize-space(.)='Delete']");
      await pressChord(program, ESCAPE);
    }
    assert.deepEqual(faults, []);
  });
});
