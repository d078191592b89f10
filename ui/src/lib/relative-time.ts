export const MINUTE_MS = 60_000;
export const HOUR_MS = 60 * MINUTE_MS;
export const DAY_MS = 24 * HOUR_MS;

/** "5m ago", "3h ago", "2d ago", and the locale's date from a week on. */
export function formatRelativeTime(time: Date | number, now: number = Date.now()): string {
  const date = new Date(time);
  const minutes = Math.floor((now - date.getTime()) / MINUTE_MS);
  if (minutes < 60) return `${minutes}m ago`;
  const hours = Math.floor(minutes / 60);
  if (hours < 24) return `${hours}h ago`;
  const days = Math.floor(hours / 24);
  if (days < 7) return `${days}d ago`;
  return date.toLocaleDateString();
}

/** Two-digit hours and minutes in the locale's order. */
export function formatClockTime(time: Date | number): string {
  return new Date(time).toLocaleTimeString([], { hour: "2-digit", minute: "2-digit" });
}
