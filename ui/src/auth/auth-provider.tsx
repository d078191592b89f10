import { useEffect, useMemo, useState, type ReactNode } from "react";
import { useMutation } from "@tanstack/react-query";
import { authCommands } from "./auth-commands";
import { AuthContext, type AuthContextValue, type SignInResult } from "./auth-context";
import type { UserInfo } from "./types";

export function AuthProvider({ children }: { children: ReactNode }) {
  const [user, setUser] = useState<UserInfo | null>(null);
  const [accessToken, setAccessToken] = useState<string | null>(null);
  const [signedOut, setSignedOut] = useState(false);

  const signIn = (result: SignInResult) => {
    setAccessToken(result.accessToken);
    setUser(result.user);
  };

  const loginMutation = useMutation({
    mutationFn: async (): Promise<SignInResult> => {
      const codeAndRedirect = await authCommands.login();
      const tokens = await authCommands.exchangeCodeForTokens(codeAndRedirect);
      const profile = await authCommands.getUserInfo(tokens.accessToken);
      return { accessToken: tokens.accessToken, user: profile };
    },
    onSuccess: signIn,
    onError: (error) => {
      console.error("Login failed:", error);
      setUser(null);
      setAccessToken(null);
    },
  });

  const logoutMutation = useMutation({
    mutationFn: () => authCommands.logout(),
    onSuccess: () => {
      setUser(null);
      setAccessToken(null);
      setSignedOut(true);
    },
    onError: (error) => console.error("Logout failed:", error),
  });

  const refreshTokenMutation = useMutation({
    mutationFn: () => authCommands.refreshAccessToken(),
    onSuccess: (tokens) => setAccessToken(tokens.accessToken),
    onError: (error) => {
      console.error("Token refresh failed:", error);
      logoutMutation.mutate();
    },
  });

  // Silent restore from the refresh token the back end keeps. Not counted as loading: the
  // route guard sends a guarded path to the login page, which moves on once this signs in.
  useEffect(() => {
    if (signedOut) return;
    let current = true;
    (async () => {
      try {
        const tokens = await authCommands.refreshAccessToken();
        const profile = await authCommands.getUserInfo(tokens.accessToken);
        if (current) signIn({ accessToken: tokens.accessToken, user: profile });
      } catch {
        console.log("No existing session found");
      }
    })();
    return () => {
      current = false;
    };
  }, [signedOut]);

  const value = useMemo<AuthContextValue>(
    () => ({
      user,
      isAuthenticated: user !== null,
      accessToken,
      loginMutation,
      logoutMutation,
      refreshTokenMutation,
    }),
    [user, accessToken, loginMutation, logoutMutation, refreshTokenMutation],
  );

  return <AuthContext.Provider value={value}>{children}</AuthContext.Provider>;
}
