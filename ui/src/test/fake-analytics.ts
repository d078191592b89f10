import { useSyncExternalStore } from "react";

// Stands in for posthog-js/react in tests: `vi.mock("posthog-js/react", () =>
// import("@/test/fake-analytics"))`. Flags start unknown, as with a client that never
// reached its host, and `loadFlags` plays the client reporting that flags arrived.
let flags: Record<string, boolean> = {};
const listeners = new Set<() => void>();

export function loadFlags(next: Record<string, boolean>) {
  flags = next;
  listeners.forEach((listener) => listener());
}

export function resetFlags() {
  flags = {};
}

const subscribe = (listener: () => void) => {
  listeners.add(listener);
  return () => void listeners.delete(listener);
};

export function useFeatureFlagEnabled(flag: string): boolean | undefined {
  return useSyncExternalStore(subscribe, () => flags[flag]);
}
