// Acting on the interface the way a person does: elements found by role, label and text,
// real clicks, key presses and pointer drags through WebDriver.

import { until } from './harness.mjs';

const xpathLiteral = (text) =>
  text.includes("'") ? `concat('${text.split("'").join(`', "'", '`)}')` : `'${text}'`;

/** A button by its text, its label or its title. */
export function byButton(name) {
  const text = xpathLiteral(name);
  return `//button[normalize-space(.)=${text} or @aria-label=${text} or @title=${text}]`;
}

const elementId = (reference) => Object.values(reference)[0];

export async function find(program, xpath) {
  return elementId(await program.command('POST', '/element', { using: 'xpath', value: xpath }));
}

/**
 * The first element for `xpath` once it is shown and, for a control, enabled. `shown: false`
 * waits only for it to be there, for the few that WebKitWebDriver calls hidden while a person
 * sees them.
 */
export async function waitFor(program, what, xpath, { enabled = true, shown = true, timeoutMs = 30000 } = {}) {
  return until(
    what,
    async () => {
      const id = await find(program, xpath);
      if (shown && !(await program.command('GET', `/element/${id}/displayed`))) return null;
      if (enabled && !(await program.command('GET', `/element/${id}/enabled`))) return null;
      return id;
    },
    timeoutMs,
  );
}

export async function click(program, what, xpath, options) {
  const id = await waitFor(program, what, xpath, options);
  await program.command('POST', `/element/${id}/click`, {});
  return id;
}

export const clickButton = (program, name) => click(program, `the button ${name}`, byButton(name));

/** The hub's "Filters & Sort" toggle, whose text also carries the count of active filters. */
export const openFiltersAndSort = (program) =>
  click(program, 'the button Filters & Sort', "//button[contains(normalize-space(.), 'Filters & Sort')]");

export const menuItem = (text) => `//*[@role='menuitem'][contains(normalize-space(.), ${xpathLiteral(text)})]`;
export const option = (text) => `//*[@role='option'][normalize-space(.)=${xpathLiteral(text)}]`;

// Menus and selects animate out; a click meant for the page waits until they are gone.
export const overlaysGone = (program) =>
  until('menus and selects to close', () =>
    program.execute("return !document.querySelector('[role=menu], [role=listbox]');"),
  );

/** Clicks an entry of an open menu or select and waits until it has closed. */
async function choose(program, what, xpath) {
  await click(program, what, xpath);
  await overlaysGone(program);
}

export const chooseOption = (program, text) => choose(program, `the option ${text}`, option(text));
export const chooseMenuItem = (program, text) => choose(program, `the menu item ${text}`, menuItem(text));

/** Types into the element for `xpath` (WebDriver key values such as ENTER included). */
export async function type(program, what, xpath, text) {
  const id = await waitFor(program, what, xpath);
  await program.command('POST', `/element/${id}/value`, { text });
  return id;
}

/** The control that the label with this exact text names. */
export async function fieldByLabel(program, label) {
  const xpath = `//label[normalize-space(.)=${xpathLiteral(label)}]`;
  const labelId = await waitFor(program, `the label ${label}`, xpath, { enabled: false });
  const target = await program.command('GET', `/element/${labelId}/attribute/for`);
  return waitFor(program, `the field ${label}`, `//*[@id=${xpathLiteral(target)}]`);
}

export async function typeInto(program, label, text) {
  const id = await fieldByLabel(program, label);
  await program.command('POST', `/element/${id}/value`, { text });
  return id;
}

/** Empties the field with the keyboard (select all, then delete), as React sees typing. */
export async function clearField(program, label) {
  const id = await fieldByLabel(program, label);
  await program.command('POST', `/element/${id}/click`, {});
  await pressChord(program, CONTROL, 'a');
  await program.command('POST', `/element/${id}/value`, { text: '\uE003' });
  return id;
}

export const CONTROL = '\uE009';
export const ENTER = '\uE007';
export const ESCAPE = '\uE00C';

/** Keys held together and let go in reverse, into whatever has the focus (WebDriver key values). */
export async function pressChord(program, ...keys) {
  const actions = [
    ...keys.map((value) => ({ type: 'keyDown', value })),
    ...keys.reverse().map((value) => ({ type: 'keyUp', value })),
  ];
  await program.command('POST', '/actions', { actions: [{ type: 'key', id: 'keyboard', actions }] });
  await program.command('DELETE', '/actions');
}

/** Mouse actions (WebDriver pointer actions), then every button let go. */
async function pointer(program, actions) {
  await program.command('POST', '/actions', {
    actions: [{ type: 'pointer', id: 'mouse', parameters: { pointerType: 'mouse' }, actions }],
  });
  await program.command('DELETE', '/actions');
}

/** A left click at a point of the viewport. */
export const clickAt = (program, x, y) =>
  pointer(program, [
    { type: 'pointerMove', x: Math.round(x), y: Math.round(y), origin: 'viewport' },
    { type: 'pointerDown', button: 0 },
    { type: 'pointerUp', button: 0 },
  ]);

/** A pointer drag across the element, between points given as fractions of its size. */
export async function drag(program, elementIdValue, from, to) {
  const rect = await program.command('GET', `/element/${elementIdValue}/rect`);
  const at = ([fx, fy]) => ({
    x: Math.round(rect.x + rect.width * fx),
    y: Math.round(rect.y + rect.height * fy),
  });
  const start = at(from);
  const end = at(to);
  const middle = { x: Math.round((start.x + end.x) / 2), y: Math.round((start.y + end.y) / 2) };
  await pointer(program, [
    { type: 'pointerMove', origin: 'viewport', ...start, duration: 0 },
    { type: 'pointerDown', button: 0 },
    { type: 'pointerMove', origin: 'viewport', ...middle, duration: 100 },
    { type: 'pointerMove', origin: 'viewport', ...end, duration: 100 },
    { type: 'pointerUp', button: 0 },
  ]);
}

/** Goes to `path` inside the interface, as its own links do. */
export async function navigate(program, path) {
  await program.execute(
    `history.pushState({}, '', arguments[0]); dispatchEvent(new PopStateEvent('popstate'));`,
    [path],
  );
  await untilPath(program, path);
}

export const pageText = (program) => program.execute('return document.body.innerText;');

export const untilText = (program, text, timeoutMs) =>
  until(`the text ${text}`, async () => (await pageText(program)).includes(text), timeoutMs);

/** The titles in the sidebar's item list, as painted. */
export const listedTitles = (program) =>
  program.execute(
    `return Array.from(document.querySelectorAll(
       '[data-testid=knowledge-item-list] [data-sidebar=menu-button]'), (entry) => entry.textContent);`,
  );

export const untilListed = (program, title, listed = true) =>
  until(`${title} ${listed ? 'in' : 'gone from'} the item list`, async () =>
    (await listedTitles(program)).includes(title) === listed,
  );

export const untilPath = (program, path) =>
  until(`the page ${path}`, async () => (await program.execute('return location.pathname;')) === path);

/** Toasts sit over the top right of the page, where the item headers keep their actions. */
export const untilToastsGone = (program) =>
  until('the toasts to go', () => program.execute("return !document.querySelector('[data-sonner-toast]');"));

/** A screenshot of what is painted once the page has caught up with its last change. */
export async function paintedScreenshot(program, name) {
  await program.executeAsync(
    'const done = arguments[0]; requestAnimationFrame(() => requestAnimationFrame(() => done()));',
  );
  return program.screenshot(name);
}
