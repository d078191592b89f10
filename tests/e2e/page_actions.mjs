// Pointer and keyboard input through WebDriver for the screens behind the login page:
// elements found by XPath (roles, labels and the screens' own texts), waited for first.

import { until } from './signed_in.mjs';

export const ENTER = '\uE007';

export async function findElement(program, xpath) {
  const element = await until(`the element ${xpath}`, async () => {
    try {
      return await program.command('POST', '/element', { using: 'xpath', value: xpath });
    } catch {
      return null;
    }
  });
  return Object.values(element)[0];
}

export async function click(program, xpath) {
  await program.command('POST', `/element/${await findElement(program, xpath)}/click`, {});
}

export async function type(program, xpath, text) {
  await program.command('POST', `/element/${await findElement(program, xpath)}/value`, { text });
}

// Menus and selects animate out; a click meant for the page waits until they are gone.
export const overlaysGone = (program) =>
  until('menus and selects to close', () =>
    program.execute("return !document.querySelector('[role=menu], [role=listbox]');"),
  );

/** Clicks an entry of an open menu or select and waits until it has closed. */
export async function choose(program, xpath) {
  await click(program, xpath);
  await overlaysGone(program);
}

export const button = (name) => `//button[@aria-label='${name}' or normalize-space(.)='${name}']`;
export const menuItem = (text) => `//*[@role='menuitem'][contains(normalize-space(.), '${text}')]`;
export const option = (text) => `//*[@role='option'][normalize-space(.)='${text}']`;
