import { RECENT_SEARCHES_STORAGE_KEY } from "@/lib/storage-keys";

const MAX_RECENT_SEARCHES = 5;

/** The stored searches, newest first; anything but a JSON array of texts reads as none. */
export function readRecentSearches(): string[] {
  try {
    const value: unknown = JSON.parse(localStorage.getItem(RECENT_SEARCHES_STORAGE_KEY) ?? "[]");
    return Array.isArray(value) && value.every((entry) => typeof entry === "string")
      ? value.slice(0, MAX_RECENT_SEARCHES)
      : [];
  } catch {
    return [];
  }
}

/** Puts `search` first, drops its older copy, keeps five and stores the list. */
export function recordRecentSearch(searches: string[], search: string): string[] {
  const next = [search, ...searches.filter((entry) => entry !== search)].slice(0, MAX_RECENT_SEARCHES);
  localStorage.setItem(RECENT_SEARCHES_STORAGE_KEY, JSON.stringify(next));
  return next;
}

export function clearRecentSearches(): void {
  localStorage.removeItem(RECENT_SEARCHES_STORAGE_KEY);
}
