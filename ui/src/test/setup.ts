import "@testing-library/jest-dom/vitest";
import { cleanup, configure } from "@testing-library/react";
import { afterEach } from "vitest";

// The signed-in layout renders a lot at once; on a loaded machine its first paint can take
// longer than Testing Library's one-second default wait.
configure({ asyncUtilTimeout: 10_000 });

// Most suites run in jsdom; a few that talk to a real loopback server run in node.
if (typeof window !== "undefined") {
  afterEach(() => {
    cleanup();
    localStorage.clear();
    document.documentElement.className = "";
  });

  // jsdom lacks these; the kit's media-query hook and Radix primitives use them.
  if (!window.matchMedia) {
    window.matchMedia = (query: string) =>
      ({
        matches: false,
        media: query,
        onchange: null,
        addEventListener: () => {},
        removeEventListener: () => {},
        addListener: () => {},
        removeListener: () => {},
        dispatchEvent: () => false,
      }) as MediaQueryList;
  }
  class ResizeObserverStub {
    observe() {}
    unobserve() {}
    disconnect() {}
  }
  globalThis.ResizeObserver ??= ResizeObserverStub as unknown as typeof ResizeObserver;
  Element.prototype.scrollIntoView ??= () => {};
  // The code editor measures text ranges.
  Range.prototype.getClientRects ??= () => [] as unknown as DOMRectList;
  Range.prototype.getBoundingClientRect ??= () => new DOMRect();
  Element.prototype.hasPointerCapture ??= () => false;
  Element.prototype.releasePointerCapture ??= () => {};
}
