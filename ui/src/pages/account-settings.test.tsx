import { act, screen, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { beforeEach, describe, expect, it, vi } from "vitest";
import { loadFlags, resetFlags } from "@/test/fake-analytics";
import { freshStart, probe, renderSignedIn } from "@/test/app-harness";

vi.mock("@/lib/ipc", () => ({ invoke: vi.fn() }));
vi.mock("posthog-js/react", () => import("@/test/fake-analytics"));

beforeEach(() => {
  freshStart();
  resetFlags();
});

async function signedInAt(path: string) {
  renderSignedIn({ "plugin:app|version": "0.1.31" });
  await screen.findByText("Knowledge Hub");
  act(() => void probe.navigate(path));
}

describe("AccountPage with the AI details", () => {
  beforeEach(() => loadFlags({ "account-ai-details": true }));

  it("shows the sample cards with the texts of the subscription", async () => {
    await signedInAt("/account");
    expect(await screen.findByText("Manage your subscription and billing")).toBeInTheDocument();
    for (const text of [
      "Free",
      "Current Plan Features",
      "10,000 AI tokens per month",
      "Access to basic AI models",
      "Standard rate limits (10 requests/min)",
      "Community support",
      "Get unlimited tokens, access to all AI models, and premium features.",
      "Unlimited AI tokens",
      "All premium AI models",
      "Higher rate limits",
      "Your current AI usage this month",
      "Tokens Used",
      "Usage by Feature",
      "Your installed AI models",
      "Manage your cloud AI provider connections",
      "OpenRouter",
      "OpenAI",
    ]) {
      expect(screen.getByText(text)).toBeInTheDocument();
    }
    expect(screen.getByText(/^Resets on /)).toBeInTheDocument();
    expect(screen.getAllByText("Active")).toHaveLength(2);
    expect(screen.getAllByText("Not Connected")).toHaveLength(2);
    expect(screen.getByRole("button", { name: "Upgrade Now" })).toBeInTheDocument();
  });

  it("opens the outside pages in a new window and Compare Plans in place", async () => {
    await signedInAt("/account");
    const huggingFace = await screen.findByRole("link", { name: "Browse models on Hugging Face" });
    expect(huggingFace).toHaveAttribute("href", "https://huggingface.co/models");
    expect(huggingFace).toHaveAttribute("target", "_blank");
    const openRouter = screen.getByRole("link", { name: "Get an OpenRouter API key" });
    expect(openRouter).toHaveAttribute("href", "https://openrouter.ai/keys");
    expect(openRouter).toHaveAttribute("target", "_blank");

    // A system browser cannot load the interface's own root, so this link stays inside.
    const comparePlans = screen.getByRole("link", { name: "Compare Plans" });
    expect(comparePlans).toHaveAttribute("href", "/");
    expect(comparePlans).not.toHaveAttribute("target");
    await userEvent.click(comparePlans);
    expect(await screen.findByText("Knowledge Hub")).toBeInTheDocument();
    expect(probe.path).toBe("/");
  });

  it.each([
    ["Manage Local Models", "?tab=local-models", "Local Models"],
    ["Configure API Keys", "?tab=ai", "AI & Models"],
  ])("%s opens the settings at %s", async (button, search, tab) => {
    await signedInAt("/account");
    await userEvent.click(await screen.findByRole("button", { name: button }));
    expect(probe.path).toBe("/settings");
    expect(probe.search).toBe(search);
    expect(await screen.findByRole("heading", { name: "Settings" })).toBeInTheDocument();
    expect(screen.getByText("Manage your account settings and preferences")).toBeInTheDocument();
    expect(screen.getByRole("tab", { name: tab })).toHaveAttribute("aria-selected", "true");
  });
});

describe("SettingsPage", () => {
  it("has the two tabs with empty panels, the first chosen without a tab parameter", async () => {
    await signedInAt("/settings");
    expect(await screen.findByRole("heading", { name: "Settings" })).toBeInTheDocument();
    const page = within(screen.getByRole("main"));
    const tabs = page.getAllByRole("tab");
    expect(tabs.map((tab) => tab.textContent)).toEqual(["AI & Models", "Local Models"]);
    expect(tabs[0]).toHaveAttribute("aria-selected", "true");
    await userEvent.click(tabs[1]);
    expect(tabs[1]).toHaveAttribute("aria-selected", "true");
    expect(page.getByRole("tabpanel")).toBeEmptyDOMElement();
  });
});
