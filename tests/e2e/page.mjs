// Acting on the interface the way a person does: elements found by role, label and text,
// real clicks, key presses and pointer drags through WebDriver.

import { until } from './signed_in.mjs';

const xpathLiteral = (text) =>
  text.includes("'") ? `concat('${text.split("'").join(`', "'", '`)}')` : `'${text}'`;

export const byButton = (name) =>
  `//button[normalize-space(.)=${xpathLiteral(name)} or @aria-label=${xpathLiteral(name)} or @title=${xpathLiteral(name)}]`;
export const byRole = (role, name) =>
  `//*[@role=${xpathLiteral(role)} and normalize-space(.)=${xpathLiteral(name)}]`;
export const byText = (text) => `//*[normalize-space(text())=${xpathLiteral(text)}]`;

const elementId = (reference) => Object.values(reference)[0];

export async function find(program, xpath) {
  return elementId(await program.command('POST', '/element', { using: 'xpath', value: xpath }));
}

/** The first element for `xpath` once it is shown and, for a control, enabled. */
export async function waitFor(program, what, xpath, { enabled = true, timeoutMs = 30000 } = {}) {
  return until(
    what,
    async () => {
      const id = await find(program, xpath);
      const shown = await program.command('GET', `/element/${id}/displayed`);
      if (!shown) return null;
      if (enabled && !(await program.command('GET', `/element/${id}/enabled`))) return null;
      return id;
    },
    timeoutMs,
  );
}

export async function click(program, what, xpath) {
  const id = await waitFor(program, what, xpath);
  await program.command('POST', `/element/${id}/click`, {});
  return id;
}

export const clickButton = (program, name) => click(program, `the button ${name}`, byButton(name));

/** The control that the label with this exact text names. */
export async function fieldByLabel(program, label) {
  const labelId = await waitFor(program, `the label ${label}`, `//label[normalize-space(.)=${xpathLiteral(label)}]`, {
    enabled: false,
  });
  const target = await program.command('GET', `/element/${labelId}/attribute/for`);
  return waitFor(program, `the field ${label}`, `//*[@id=${xpathLiteral(target)}]`);
}

export async function typeInto(program, label, text) {
  const id = await fieldByLabel(program, label);
  await program.command('POST', `/element/${id}/value`, { text });
  return id;
}

export async function clearField(program, label) {
  const id = await fieldByLabel(program, label);
  await program.command('POST', `/element/${id}/clear`, {});
  return id;
}

/** Key presses into whatever has the focus; `keys` as WebDriver key values. */
export async function pressKeys(program, keys) {
  const actions = [];
  for (const key of keys) actions.push({ type: 'keyDown', value: key }, { type: 'keyUp', value: key });
  await program.command('POST', '/actions', { actions: [{ type: 'key', id: 'keyboard', actions }] });
}

/** A pointer drag across the element, between points given as fractions of its size. */
export async function drag(program, elementIdValue, from, to) {
  const rect = await program.command('GET', `/element/${elementIdValue}/rect`);
  const at = ([fx, fy]) => ({
    x: Math.round(rect.x + rect.width * fx),
    y: Math.round(rect.y + rect.height * fy),
  });
  const start = at(from);
  const end = at(to);
  await program.command('POST', '/actions', {
    actions: [
      {
        type: 'pointer',
        id: 'mouse',
        parameters: { pointerType: 'mouse' },
        actions: [
          { type: 'pointerMove', origin: 'viewport', ...start, duration: 0 },
          { type: 'pointerDown', button: 0 },
          { type: 'pointerMove', origin: 'viewport', x: Math.round((start.x + end.x) / 2), y: Math.round((start.y + end.y) / 2), duration: 100 },
          { type: 'pointerMove', origin: 'viewport', ...end, duration: 100 },
          { type: 'pointerUp', button: 0 },
        ],
      },
    ],
  });
  await program.command('DELETE', '/actions');
}

/** Goes to `path` inside the interface, as its own links do. */
export async function navigate(program, path) {
  await program.execute(
    `history.pushState({}, '', arguments[0]); dispatchEvent(new PopStateEvent('popstate'));`,
    [path],
  );
  await until(`the page ${path}`, async () => (await program.execute('return location.pathname;')) === path);
}

export const pageText = (program) => program.execute('return document.body.innerText;');

export const untilText = (program, text, timeoutMs) =>
  until(`the text ${text}`, async () => (await pageText(program)).includes(text), timeoutMs);
