import { act, render, screen, waitFor } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { QueryClient, QueryClientProvider } from "@tanstack/react-query";
import { MemoryRouter } from "react-router";
import { beforeEach, describe, expect, it, vi } from "vitest";
import {
  answerCommands,
  callsOf,
  invokeMock,
  probe,
  renderApp,
  signedInBackEnd,
  testUser,
  tokens,
} from "@/test/app-harness";
import { buildAppConfig } from "@/config/app-config";
import { INVALID_ENV_MESSAGE, parseEnv } from "@/config/env-schema";
import { buildValueDefaults } from "../../build-values";
import { TokenStore } from "./token-store";
import { useAuth } from "./use-auth";
import { AuthProvider } from "./auth-provider";

vi.mock("@/lib/ipc", () => ({ invoke: vi.fn() }));

const config = { domain: "localhost:8443", clientId: "quillmark-dev-client" };

beforeEach(() => {
  invokeMock().mockReset();
  vi.spyOn(console, "log").mockImplementation(() => {});
  vi.spyOn(console, "error").mockImplementation(() => {});
});

const signInButton = () => screen.getByRole("button", { name: /sign in securely|opening browser/i });

describe("silent restore", () => {
  it("with a kept refresh token signs in without the browser and lands on /", async () => {
    answerCommands(signedInBackEnd());
    renderApp("/items/note");
    await waitFor(() => expect(probe.path).toBe("/"));
    expect(await screen.findByText("Knowledge Hub")).toBeInTheDocument();
    // The layout's shell queries (the application version) and its projects and items are
    // no part of the restore.
    const dataCommands = ["get_projects", "get_knowledge_items"];
    const backEndCalls = invokeMock().mock.calls.filter(
      ([cmd]) => !cmd.startsWith("plugin:") && !dataCommands.includes(cmd),
    );
    expect(backEndCalls).toEqual([
      ["refresh_access_token", { config }],
      ["get_user_info", { accessToken: "restored-token", domain: "localhost:8443" }],
    ]);
    expect(await new TokenStore().getToken()).toBe("restored-token");
  });

  it("without a refresh token logs once, shows the login page and asks for no profile", async () => {
    answerCommands({}, { refresh_access_token: "Refresh token not found" });
    renderApp("/");
    expect(await screen.findByText("Welcome Back")).toBeInTheDocument();
    await waitFor(() => expect(console.log).toHaveBeenCalledWith("No existing session found"));
    expect(callsOf("refresh_access_token")).toHaveLength(1);
    expect(callsOf("get_user_info")).toHaveLength(0);
    expect(probe.path).toBe("/login");
  });
});

describe("sign-in", () => {
  it("passes the login reply on unchanged and asks for the profile with the new token", async () => {
    let finishLogin: (value: string) => void = () => {};
    answerCommands(
      {
        login: () => new Promise<string>((resolve) => (finishLogin = resolve)),
        exchange_code_for_tokens: tokens("fresh-token"),
        get_user_info: testUser,
      },
      { refresh_access_token: "Refresh token not found" },
    );
    renderApp("/login");
    await waitFor(() => expect(console.log).toHaveBeenCalledWith("No existing session found"));
    await userEvent.click(signInButton());

    expect(signInButton()).toBeDisabled();
    expect(signInButton()).toHaveTextContent("Opening browser...");
    act(() => finishLogin("the-code|http://localhost:8000/callback"));

    expect(await screen.findByText("Knowledge Hub")).toBeInTheDocument();
    expect(callsOf("login")).toEqual([{ config }]);
    expect(callsOf("exchange_code_for_tokens")).toEqual([
      { config, codeAndRedirect: "the-code|http://localhost:8000/callback" },
    ]);
    expect(callsOf("get_user_info")).toEqual([{ accessToken: "fresh-token", domain: "localhost:8443" }]);
  });

  it.each([
    ["the browser step fails", { login: undefined }, { login: "Failed to open browser: no" }],
    [
      "the profile lookup fails after a good exchange",
      { login: "c|r", exchange_code_for_tokens: tokens("t") },
      { get_user_info: "Failed to get user info: 401" },
    ],
  ])("shows the fallback text when %s", async (_, answers, rejects) => {
    answerCommands(answers, { refresh_access_token: "Refresh token not found", ...rejects });
    renderApp("/login");
    await userEvent.click(signInButton());
    expect(await screen.findByText("Authentication failed. Please try again.")).toBeInTheDocument();
    expect(signInButton()).toBeEnabled();
    expect(signInButton()).toHaveTextContent("Sign in securely");
    expect(probe.path).toBe("/login");
    expect(console.error).toHaveBeenCalledWith("Login failed:", Object.values(rejects)[0]);
  });
});

describe("sign-out", () => {
  it("clears the token, goes to /login and attempts no new restore", async () => {
    answerCommands(signedInBackEnd());
    renderApp("/");
    await userEvent.click(await screen.findByRole("button", { name: "User menu for Ada Lovelace" }));
    await userEvent.click(await screen.findByRole("menuitem", { name: /log out/i }));
    expect(await screen.findByText("Welcome Back")).toBeInTheDocument();
    expect(probe.path).toBe("/login");
    expect(callsOf("logout")).toEqual([{}]);
    expect(callsOf("refresh_access_token")).toHaveLength(1);
    expect(await new TokenStore().getToken()).toBeNull();
  });

  it("stays signed in where the user is when the back end call fails", async () => {
    answerCommands(signedInBackEnd(), { logout: "store broken" });
    renderApp("/");
    await userEvent.click(await screen.findByRole("button", { name: "User menu for Ada Lovelace" }));
    await userEvent.click(await screen.findByRole("menuitem", { name: /log out/i }));
    await waitFor(() => expect(console.error).toHaveBeenCalledWith("Logout error:", "store broken"));
    expect(console.error).toHaveBeenCalledWith("Logout failed:", "store broken");
    // The menu goes to /login regardless; the login page sends a signed-in user back.
    await waitFor(() => expect(probe.visited).toContain("/login"));
    await waitFor(() => expect(probe.path).toBe("/"));
    expect(await screen.findByText("Knowledge Hub")).toBeInTheDocument();
  });
});

describe("useAuth", () => {
  function TokenProbe({ onResult }: { onResult: (r: unknown) => void }) {
    const { getToken } = useAuth();
    return <button onClick={() => getToken().then(onResult, onResult)}>token</button>;
  }

  it("getToken while signed out throws and calls nothing", async () => {
    answerCommands({}, { refresh_access_token: "Refresh token not found" });
    const onResult = vi.fn();
    render(
      <MemoryRouter>
        <QueryClientProvider client={new QueryClient()}>
          <AuthProvider>
            <TokenProbe onResult={onResult} />
          </AuthProvider>
        </QueryClientProvider>
      </MemoryRouter>,
    );
    await waitFor(() => expect(console.log).toHaveBeenCalledWith("No existing session found"));
    invokeMock().mockClear();
    await userEvent.click(screen.getByText("token"));
    await waitFor(() => expect(onResult).toHaveBeenCalled());
    expect((onResult.mock.calls[0][0] as Error).message).toBe("User not authenticated");
    expect(invokeMock()).not.toHaveBeenCalled();
  });

  it("outside the provider throws", () => {
    function Bare() {
      useAuth();
      return null;
    }
    expect(() =>
      render(
        <MemoryRouter>
          <Bare />
        </MemoryRouter>,
      ),
    ).toThrow("useAuth must be used within an AuthProvider");
  });
});

describe("build-time values", () => {
  it("the shipped defaults validate and fill every group", () => {
    const config = buildAppConfig(parseEnv(buildValueDefaults), { isDev: false, isProd: true });
    expect(config.auth).toEqual({ auth0Domain: "localhost:8443", auth0ClientId: "quillmark-dev-client" });
    expect(config.app).toEqual({ version: "v0.1.31", isDevelopment: false, isProduction: true });
    expect(new URL(config.posthog.host).hostname).toBe("localhost");
  });

  it("a missing version becomes 1.0.0", () => {
    const { VITE_APP_VERSION: _, ...rest } = buildValueDefaults;
    expect(parseEnv(rest).VITE_APP_VERSION).toBe("1.0.0");
  });

  it.each([
    ["an empty analytics key", { VITE_PUBLIC_POSTHOG_KEY: "" }, "Invalid Posthog key"],
    ["a bad analytics host", { VITE_PUBLIC_POSTHOG_HOST: "nope" }, "Invalid Posthog host"],
    ["a bad API address", { VITE_QUILLMARK_API_BASE_URL: "nope" }, "Invalid API URL"],
    ["a bad landing address", { VITE_LANDING_BASE_URL: "nope" }, "Invalid API URL"],
    ["no sign-in domain", { VITE_AUTH0_DOMAIN: undefined }, "VITE_AUTH0_DOMAIN"],
  ])("%s stops start-up with the fixed message", (_, change, issue) => {
    expect(() => parseEnv({ ...buildValueDefaults, ...change })).toThrow(INVALID_ENV_MESSAGE);
    expect(console.error).toHaveBeenCalledWith(
      "❌ Invalid environment variables:",
      expect.stringContaining(issue),
    );
  });
});
