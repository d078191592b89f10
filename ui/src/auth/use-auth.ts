import { useContext, useEffect } from "react";
import { loginPath } from "@/lib/paths";
import { useStableNavigate } from "@/lib/stable-navigate";
import { AuthContext } from "./auth-context";
import { TokenStore } from "./token-store";
import type { UserInfo } from "./types";

export interface UseAuthResult {
  user: UserInfo | null;
  isAuthenticated: boolean;
  isLoading: boolean;
  getToken: () => Promise<string>;
  login: () => Promise<void>;
  logout: () => Promise<void>;
  loginError: unknown;
  logoutError: unknown;
  refreshError: unknown;
}

export function useAuth(): UseAuthResult {
  const context = useContext(AuthContext);
  if (!context) throw new Error("useAuth must be used within an AuthProvider");
  const navigate = useStableNavigate();
  const { user, isAuthenticated, accessToken, loginMutation, logoutMutation, refreshTokenMutation } = context;

  // Keeps the API client's token holder in step with the session.
  useEffect(() => {
    if (isAuthenticated && accessToken) void new TokenStore().setToken(accessToken);
  }, [isAuthenticated, accessToken]);

  const login = async () => {
    try {
      await loginMutation.mutateAsync();
    } catch (error) {
      console.error("Login error:", error);
      throw error;
    }
  };

  const logout = async () => {
    await new TokenStore().clearToken();
    try {
      await logoutMutation.mutateAsync();
      navigate(loginPath());
    } catch (error) {
      console.error("Logout error:", error);
    }
  };

  const getToken = async () => {
    if (!isAuthenticated) throw new Error("User not authenticated");
    if (accessToken) return accessToken;
    try {
      const tokens = await refreshTokenMutation.mutateAsync();
      return tokens.accessToken;
    } catch (error) {
      console.error("Failed to get token:", error);
      throw error;
    }
  };

  return {
    user,
    isAuthenticated,
    isLoading: loginMutation.isPending || logoutMutation.isPending || refreshTokenMutation.isPending,
    getToken,
    login,
    logout,
    loginError: loginMutation.error ?? null,
    logoutError: logoutMutation.error ?? null,
    refreshError: refreshTokenMutation.error ?? null,
  };
}
