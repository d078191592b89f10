import { render } from "@testing-library/react";
import { QueryClient, QueryClientProvider } from "@tanstack/react-query";
import { useEffect, type ReactNode } from "react";
import { MemoryRouter, useLocation, useNavigate, type NavigateFunction } from "react-router";
import { vi } from "vitest";
import { invoke } from "@/lib/ipc";
import { AppShell } from "@/app-shell";
import { AuthContext, type AuthContextValue } from "@/auth/auth-context";
import { StableNavigateProvider } from "@/lib/stable-navigate";
import { UiStore } from "@/stores/ui-store";

// Test files call vi.mock("@/lib/ipc") so that `invoke` is a mock; this gives it a table of
// answers by command name. A function answer is called with the arguments; an Error-free
// plain string under `reject` rejects like the back end does.
export type Answer = unknown | ((args: Record<string, unknown>) => unknown);

export const invokeMock = () => vi.mocked(invoke);

export function answerCommands(answers: Record<string, Answer>, rejects: Record<string, string> = {}) {
  invokeMock().mockImplementation(async (cmd: string, args?: unknown) => {
    if (cmd in rejects) throw rejects[cmd];
    if (!(cmd in answers)) throw `Command ${cmd} not found`;
    const answer = answers[cmd];
    return typeof answer === "function" ? (answer as (a: unknown) => unknown)(args) : answer;
  });
}

export const callsOf = (cmd: string) =>
  invokeMock()
    .mock.calls.filter(([name]) => name === cmd)
    .map(([, args]) => args);

export const testUser = {
  sub: "auth0|user-1",
  name: "Ada Lovelace",
  email: "ada@example.com",
  emailVerified: true,
  picture: null,
};

export const tokens = (accessToken: string) => ({
  accessToken,
  idToken: null,
  refreshToken: "refresh",
  expiresIn: 3600,
  tokenType: "Bearer",
  scope: null,
});

/** Answers for a back end that holds a refresh token for `testUser`. */
export const signedInBackEnd = (): Record<string, Answer> => ({
  refresh_access_token: tokens("restored-token"),
  get_user_info: testUser,
  logout: null,
  get_projects: [],
  get_knowledge_items: [],
});

/** The back end signed in (with `answers` over its defaults) and the whole page at `path`. */
export function renderSignedIn(
  answers: Record<string, Answer> = {},
  rejects: Record<string, string> = {},
  path = "/",
) {
  answerCommands({ ...signedInBackEnd(), ...answers }, rejects);
  return renderApp(path);
}

const initialUi = UiStore.getState();

/** For a suite's beforeEach: the interface state as at start, no calls recorded, the log quiet. */
export function freshStart() {
  UiStore.setState(initialUi, true);
  invokeMock().mockReset();
  vi.spyOn(console, "log").mockImplementation(() => {});
}

export const probe: { navigate: NavigateFunction; path: string; search: string; visited: string[] } = {
  navigate: (() => {}) as NavigateFunction,
  path: "",
  search: "",
  visited: [],
};

function RouterProbe() {
  probe.navigate = useNavigate();
  const location = useLocation();
  probe.path = location.pathname;
  probe.search = location.search;
  useEffect(() => void probe.visited.push(location.pathname), [location]);
  return null;
}

export function renderApp(path = "/") {
  probe.visited = [];
  const queryClient = new QueryClient({ defaultOptions: { queries: { retry: false } } });
  return render(
    <MemoryRouter initialEntries={[path]}>
      <RouterProbe />
      <AppShell queryClient={queryClient} />
    </MemoryRouter>,
  );
}

const idleMutation = {} as AuthContextValue["loginMutation"];

/** Router, `queryClient` and a session of `user` (signed out for null) around `children`. */
export function sessionWrapper(user: typeof testUser | null, queryClient: QueryClient) {
  const auth: AuthContextValue = {
    user,
    isAuthenticated: user !== null,
    accessToken: user ? "token" : null,
    loginMutation: idleMutation,
    logoutMutation: idleMutation,
    refreshTokenMutation: idleMutation as unknown as AuthContextValue["refreshTokenMutation"],
  };
  return ({ children }: { children: ReactNode }) => (
    <MemoryRouter>
      <RouterProbe />
      <StableNavigateProvider>
        <QueryClientProvider client={queryClient}>
          <AuthContext.Provider value={auth}>{children}</AuthContext.Provider>
        </QueryClientProvider>
      </StableNavigateProvider>
    </MemoryRouter>
  );
}

/** `ui` with a router, a fresh query client and a session of `user` (signed out for null). */
export function renderWithSession(ui: ReactNode, user: typeof testUser | null = testUser) {
  const queryClient = new QueryClient({ defaultOptions: { queries: { retry: false } } });
  return render(ui, { wrapper: sessionWrapper(user, queryClient) });
}
