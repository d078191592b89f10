import { act, fireEvent, screen, waitFor, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import type { UserInfo } from "@/auth/types";
import { AVATAR_UPDATED_EVENT, AVATAR_URL_STORAGE_KEY } from "@/lib/storage-keys";
import { loadFlags, resetFlags } from "@/test/fake-analytics";
import { callsOf, freshStart, probe, renderSignedIn, testUser, type Answer } from "@/test/app-harness";

vi.mock("@/lib/ipc", () => ({ invoke: vi.fn() }));
vi.mock("posthog-js/react", () => import("@/test/fake-analytics"));

beforeEach(() => {
  freshStart();
  resetFlags();
  vi.spyOn(console, "error").mockImplementation(() => {});
});

afterEach(() => {
  vi.useRealTimers();
});

const user = (overrides: Partial<UserInfo>): UserInfo => ({ ...testUser, ...overrides });

async function signedInAs(
  profile: UserInfo,
  answers: Record<string, Answer> = {},
  rejects: Record<string, string> = {},
) {
  renderSignedIn({ get_user_info: profile, "plugin:app|version": "0.1.31", ...answers }, rejects);
  return screen.findByRole("button", { name: /^User menu for / });
}

async function onAccountPage() {
  const trigger = await signedInAs(testUser);
  act(() => void probe.navigate("/account"));
  await screen.findByRole("heading", { name: "Account" });
  return trigger;
}

async function openMenu(trigger: HTMLElement, events = userEvent.setup()) {
  await events.click(trigger);
  return screen.findByRole("menu");
}

function deferred<T>() {
  let resolve!: (value: T) => void;
  let reject!: (error: unknown) => void;
  const promise = new Promise<T>((res, rej) => {
    resolve = res;
    reject = rej;
  });
  return { promise, resolve, reject };
}

describe("UserMenu identity", () => {
  it.each([
    ["a full name", { name: "Ada Lovelace" }, "Ada Lovelace", "AL", "ada@example.com"],
    ["three words", { name: "grace brewster hopper" }, "grace brewster hopper", "GB", "ada@example.com"],
    ["one word", { name: "Ada" }, "Ada", "A", "ada@example.com"],
    ["no name", { name: null, email: "linus@example.com" }, "linus", "L", "linus@example.com"],
    ["neither name nor email", { name: null, email: null }, "User", "U", null],
    ["a name equal to the email", { name: "ada@example.com" }, "ada@example.com", "A", null],
  ])("with %s shows %s", async (_, overrides, name, letters, labelEmail) => {
    const trigger = await signedInAs(user(overrides));
    expect(trigger).toHaveAccessibleName(`User menu for ${name}`);
    expect(within(trigger).getByText(letters)).toBeInTheDocument();

    const menu = await openMenu(trigger);
    const label = within(menu).getByText(name, { selector: ".font-semibold" }).parentElement!;
    if (labelEmail) expect(label).toHaveTextContent(labelEmail);
    else expect(label.children).toHaveLength(1);
  });

  it("prefers the stored avatar, re-reads it on avatarUpdated and forgets it at Log Out", async () => {
    localStorage.setItem(AVATAR_URL_STORAGE_KEY, "https://img.example/override.png");
    const trigger = await signedInAs(user({ picture: "https://img.example/profile.png" }));
    expect(within(trigger).getByRole("img")).toHaveAttribute("src", "https://img.example/override.png");

    localStorage.removeItem(AVATAR_URL_STORAGE_KEY);
    act(() => void window.dispatchEvent(new Event(AVATAR_UPDATED_EVENT)));
    expect(within(trigger).getByRole("img")).toHaveAttribute("src", "https://img.example/profile.png");

    localStorage.setItem(AVATAR_URL_STORAGE_KEY, "https://img.example/other-tab.png");
    act(
      () =>
        void window.dispatchEvent(
          new StorageEvent("storage", {
            key: AVATAR_URL_STORAGE_KEY,
            newValue: "https://img.example/other-tab.png",
          }),
        ),
    );
    expect(within(trigger).getByRole("img")).toHaveAttribute("src", "https://img.example/other-tab.png");

    const menu = await openMenu(trigger);
    await userEvent.click(within(menu).getByRole("menuitem", { name: "Log Out" }));
    await waitFor(() => expect(probe.path).toBe("/login"));
    expect(callsOf("logout")).toHaveLength(1);
    expect(localStorage.getItem(AVATAR_URL_STORAGE_KEY)).toBeNull();
  });

  it("falls back to the initials and logs when the image fails", async () => {
    const trigger = await signedInAs(user({ picture: "https://img.example/broken.png" }));
    fireEvent.error(within(trigger).getByRole("img"));
    expect(within(trigger).queryByRole("img")).not.toBeInTheDocument();
    expect(within(trigger).getByText("AL")).toBeInTheDocument();
    expect(console.log).toHaveBeenCalledWith("Avatar image failed to load");
  });

  it("Account and Settings open their pages", async () => {
    const trigger = await signedInAs(testUser);
    await userEvent.click(within(await openMenu(trigger)).getByRole("menuitem", { name: "Account" }));
    expect(await screen.findByText("Manage your account details and subscription")).toBeInTheDocument();
    await userEvent.click(within(await openMenu(trigger)).getByRole("menuitem", { name: "Settings" }));
    expect(await screen.findByText("Manage your account settings and preferences")).toBeInTheDocument();
    expect(probe.path).toBe("/settings");
  });
});

describe("UserMenu version and update check", () => {
  it("has no version row and no update button when the version query fails", async () => {
    const trigger = await signedInAs(testUser, {}, { "plugin:app|version": "not allowed" });
    const menu = await openMenu(trigger);
    expect(within(menu).queryByText(/App version/)).not.toBeInTheDocument();
    expect(within(menu).queryByRole("menuitem", { name: "Check for updates" })).not.toBeInTheDocument();
    expect(console.error).not.toHaveBeenCalled();
  });

  it("runs one check at a time, spins meanwhile and shows the version read afterwards", async () => {
    vi.useFakeTimers({ shouldAdvanceTime: true });
    const events = userEvent.setup({ advanceTimers: vi.advanceTimersByTime });
    const check = deferred<null>();
    let version = "0.1.31";
    const trigger = await signedInAs(testUser, {
      check_for_updates: () => check.promise,
      "plugin:app|version": () => version,
    });
    const menu = await openMenu(trigger, events);
    const button = await within(menu).findByRole("menuitem", { name: "Check for updates" });
    expect(within(menu).getByText("App version 0.1.31")).toBeInTheDocument();
    expect(button).toHaveAttribute("title", "Check for updates");

    await events.click(button);
    expect(button).toHaveAttribute("aria-disabled", "true");
    expect(button.querySelector("svg")).toHaveClass("animate-spin");
    // The dialogue may stay open for as long as the user likes; a second click changes nothing.
    await act(() => vi.advanceTimersByTimeAsync(60_000));
    fireEvent.click(button);
    expect(callsOf("check_for_updates")).toHaveLength(1);

    version = "0.1.32";
    await act(async () => check.resolve(null));
    await waitFor(() => expect(button).not.toHaveAttribute("aria-disabled"));
    expect(button.querySelector("svg")).not.toHaveClass("animate-spin");
    expect(within(menu).getByText("App version 0.1.32")).toBeInTheDocument();
    expect(callsOf("plugin:app|version")).toHaveLength(2);
    expect(console.error).not.toHaveBeenCalled();
  });

  it("logs a rejected check and makes the button usable again", async () => {
    const trigger = await signedInAs(
      testUser,
      {},
      {
        check_for_updates: "Download request failed with status: 404",
      },
    );
    const menu = await openMenu(trigger);
    const button = await within(menu).findByRole("menuitem", { name: "Check for updates" });
    await userEvent.click(button);
    await waitFor(() =>
      expect(console.error).toHaveBeenCalledWith(
        "Failed to check for updates:",
        "Download request failed with status: 404",
      ),
    );
    expect(button).not.toHaveAttribute("aria-disabled");
    await userEvent.click(button);
    await waitFor(() => expect(callsOf("check_for_updates")).toHaveLength(2));
  });
  it("is reached from the keyboard: End moves to the update button and Enter starts a check", async () => {
    const trigger = await signedInAs(testUser, { check_for_updates: null });
    const menu = await openMenu(trigger);
    const button = await within(menu).findByRole("menuitem", { name: "Check for updates" });
    await userEvent.keyboard("{End}");
    expect(button).toHaveFocus();
    await userEvent.keyboard("{Enter}");
    await waitFor(() => expect(callsOf("plugin:app|version")).toHaveLength(2));
    expect(callsOf("check_for_updates")).toHaveLength(1);
    expect(screen.getByRole("menu")).toBeInTheDocument();
  });

  it("keeps the focus in the menu while a check started from the keyboard runs", async () => {
    const check = deferred<null>();
    const trigger = await signedInAs(testUser, { check_for_updates: () => check.promise });
    const menu = await openMenu(trigger);
    const button = await within(menu).findByRole("menuitem", { name: "Check for updates" });
    await userEvent.keyboard("{End}{Enter}");
    await waitFor(() => expect(button).toHaveAttribute("aria-disabled", "true"));
    // A disabled button would lose the focus to the page's body.
    expect(button).not.toBeDisabled();
    expect(button).toHaveFocus();

    await userEvent.keyboard("{ArrowUp}");
    expect(within(menu).getByRole("menuitem", { name: "Log Out" })).toHaveFocus();
    await userEvent.keyboard("{ArrowUp}");
    expect(within(menu).getByRole("menuitem", { name: "Settings" })).toHaveFocus();

    await act(async () => check.resolve(null));
    await waitFor(() => expect(button).not.toHaveAttribute("aria-disabled"));
    expect(menu).toContainElement(document.activeElement as HTMLElement);
  });
});

describe("the account-ai-details flag", () => {
  it("unknown, the menu has no Upgrade to Pro and /account only its heading", async () => {
    const trigger = await onAccountPage();
    expect(screen.getByText("Manage your account details and subscription")).toBeInTheDocument();
    expect(screen.queryByText("Subscription")).not.toBeInTheDocument();
    const menu = await openMenu(trigger);
    expect(within(menu).queryByRole("menuitem", { name: "Upgrade to Pro" })).not.toBeInTheDocument();
  });

  it("arriving on, adds Upgrade to Pro and the account cards without a reload; off removes them", async () => {
    const trigger = await onAccountPage();
    act(() => loadFlags({ "account-ai-details": true }));

    for (const title of ["Subscription", "AI Usage", "Local Models", "Cloud API Keys"]) {
      expect(screen.getByText(title)).toBeInTheDocument();
    }
    const menu = await openMenu(trigger);
    expect(within(menu).getByRole("menuitem", { name: "Upgrade to Pro" })).toBeInTheDocument();
    await userEvent.keyboard("{Escape}");

    act(() => loadFlags({ "account-ai-details": false }));
    expect(screen.queryByText("Subscription")).not.toBeInTheDocument();
    expect(screen.queryByRole("menuitem", { name: "Upgrade to Pro" })).not.toBeInTheDocument();
  });
});
