import { vi } from "vitest";

// Testing Library lets a finished user-event action settle with a zero timeout, which it
// advances itself only under Jest's fake timers. It recognises those by a global `jest`, so
// this hands it Vitest's clock. The React scheduler runs on setImmediate, which stays real.
const faked = ["setTimeout", "clearTimeout", "setInterval", "clearInterval", "Date"] as const;

export function installFakeClock(now: Date) {
  vi.useFakeTimers({ toFake: [...faked] });
  vi.setSystemTime(now);
  vi.stubGlobal("jest", { advanceTimersByTime: (ms: number) => vi.advanceTimersByTime(ms) });
}

export function restoreClock() {
  vi.useRealTimers();
  vi.unstubAllGlobals();
}
