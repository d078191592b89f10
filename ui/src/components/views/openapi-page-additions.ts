import { useLayoutEffect } from "react";

// What the OpenAPI reference adds to the page outside its own element, so that leaving the
// view leaves the page as it was. The reference removes its own instance's listeners, and it
// keeps its style sheet in one style element ("scalar-style") that it takes out of the page
// when its last instance goes and puts back when one mounts. Left to this module:
// - style elements that its modules insert into the head as they load, once per page: moved
//   into that element; and Vite's preload link for its code, which has done its work;
// - listeners that its modules put on the window, the document and the body as they load
//   (its dialogs' focus tracking): taken off while no reference is shown, put back before
//   one mounts;
// - its elements left on the body (the tooltip; it puts it back when one shows), the
//   colour-mode class it sets on the body and the attributes its dialogs leave on the root.

export const REFERENCE_STYLE_ID = "scalar-style";

type Registration = {
  target: EventTarget;
  type: string;
  listener: EventListenerOrEventListenerObject;
  options?: boolean | AddEventListenerOptions;
};

const loadListeners: Registration[] = [];
let listenersOn = true;
let shown = 0;

const captureOf = (options?: boolean | EventListenerOptions) =>
  typeof options === "boolean" ? options : !!options?.capture;

const sameRegistration = (
  a: Registration,
  target: EventTarget,
  type: string,
  listener: unknown,
  capture: boolean,
) => a.target === target && a.type === type && a.listener === listener && captureOf(a.options) === capture;

/**
 * Loads a module and keeps what loading it adds to the page: its style elements go into the
 * reference's style element, and the listeners that its own code registered on the window,
 * the document or the body are kept to be taken off and put back. `scriptUrlOf` names the
 * file its code runs from, which tells its listeners from those that the rest of the page
 * registers meanwhile.
 */
export async function loadTrackingPage<T>(
  load: () => Promise<T>,
  scriptUrlOf: (module: T) => string,
): Promise<T> {
  const headBefore = new Set(document.head.children);
  const registered: (Registration & { stack: string })[] = [];
  const targets: EventTarget[] = [window, document, document.body];
  const own = targets.map((target) => Object.getOwnPropertyDescriptor(target, "addEventListener"));
  const ownRemove = targets.map((target) => Object.getOwnPropertyDescriptor(target, "removeEventListener"));
  for (const target of targets) {
    const add = target.addEventListener;
    const remove = target.removeEventListener;
    target.addEventListener = function (type, listener, options) {
      const signalled = typeof options === "object" && options.signal;
      if (listener && !signalled)
        registered.push({ target, type, listener, options, stack: new Error().stack ?? "" });
      return add.call(this, type, listener, options);
    };
    target.removeEventListener = function (type, listener, options) {
      const at = registered.findIndex((r) => sameRegistration(r, target, type, listener, captureOf(options)));
      if (at >= 0) registered.splice(at, 1);
      return remove.call(this, type, listener, options);
    };
  }
  let module: T;
  try {
    module = await load();
  } finally {
    targets.forEach((target, i) => {
      restore(target, "addEventListener", own[i]);
      restore(target, "removeEventListener", ownRemove[i]);
    });
  }
  const script = new URL(scriptUrlOf(module)).pathname;
  loadListeners.push(...registered.filter((r) => r.stack.includes(script)).map(({ stack: _, ...r }) => r));
  adoptHeadAdditions([...document.head.children].filter((element) => !headBefore.has(element)));
  return module;
}

function restore(target: EventTarget, name: string, descriptor: PropertyDescriptor | undefined) {
  if (descriptor) Object.defineProperty(target, name, descriptor);
  else delete (target as unknown as Record<string, unknown>)[name];
}

function adoptHeadAdditions(added: Element[]) {
  const referenceStyle = document.getElementById(REFERENCE_STYLE_ID);
  const injected = added.filter((e) => e instanceof HTMLStyleElement && e !== referenceStyle);
  if (referenceStyle && injected.length) {
    referenceStyle.textContent = [...injected.map((e) => e.textContent), referenceStyle.textContent].join(
      "\n",
    );
  }
  if (referenceStyle) injected.forEach((e) => e.remove());
  added.filter((e) => e instanceof HTMLLinkElement && e.rel === "modulepreload").forEach((e) => e.remove());
}

function setLoadListeners(on: boolean) {
  if (listenersOn === on) return;
  listenersOn = on;
  for (const { target, type, listener, options } of loadListeners) {
    if (on) target.addEventListener(type, listener, options);
    else target.removeEventListener(type, listener, options);
  }
}

// Run once the last reference has gone: its own teardown runs in a later effect, and Vue puts
// the tooltip back on the body in a microtask after that.
function leavePage() {
  if (shown > 0) return;
  setLoadListeners(false);
  for (const element of document.body.querySelectorAll(":scope > .scalar-app")) element.remove();
  document.body.classList.remove("dark-mode", "light-mode");
  const root = document.documentElement;
  root.removeAttribute("data-headlessui-focus-visible");
  if (root.getAttribute("style") === "") root.removeAttribute("style");
}

/** Marks a reference as shown for as long as the calling component is mounted. */
export function useReferenceShown() {
  useLayoutEffect(() => {
    shown += 1;
    setLoadListeners(true);
    return () => {
      shown -= 1;
      setTimeout(leavePage, 0);
    };
  }, []);
}
