import { createContext } from "react";
import type { UseMutationResult } from "@tanstack/react-query";
import type { TokenResponse, UserInfo } from "./types";

export interface SignInResult {
  accessToken: string;
  user: UserInfo;
}

export interface AuthContextValue {
  user: UserInfo | null;
  isAuthenticated: boolean;
  accessToken: string | null;
  loginMutation: UseMutationResult<SignInResult, unknown, void>;
  logoutMutation: UseMutationResult<unknown, unknown, void>;
  refreshTokenMutation: UseMutationResult<TokenResponse, unknown, void>;
}

export const AuthContext = createContext<AuthContextValue | null>(null);
