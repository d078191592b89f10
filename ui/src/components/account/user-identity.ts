import type { UserInfo } from "@/auth/types";

/** The name the menu shows: the profile name, else the email's local part, else "User". */
export function displayName(user: UserInfo | null): string {
  return user?.name || user?.email?.split("@")[0] || "User";
}

export function emailLine(user: UserInfo | null): string {
  return user?.email ?? "";
}

/** First characters of the blank-separated pieces, upper-cased, at most two. */
export function initials(name: string): string {
  return name
    .split(" ")
    .map((piece) => piece.charAt(0))
    .join("")
    .toUpperCase()
    .slice(0, 2);
}
