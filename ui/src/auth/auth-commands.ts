import { appConfig } from "@/config/app-config";
import { invoke } from "@/lib/ipc";
import type { AuthConfig, TokenResponse, UserInfo } from "./types";

// Made from the build-time values at each call; the optional audience is never sent.
const authConfig = (): AuthConfig => ({
  domain: appConfig.auth.auth0Domain,
  clientId: appConfig.auth.auth0ClientId,
});

export const authCommands = {
  login: () => invoke<string>("login", { config: authConfig() }),
  exchangeCodeForTokens: (codeAndRedirect: string) =>
    invoke<TokenResponse>("exchange_code_for_tokens", { config: authConfig(), codeAndRedirect }),
  refreshAccessToken: () => invoke<TokenResponse>("refresh_access_token", { config: authConfig() }),
  getUserInfo: (accessToken: string) =>
    invoke<UserInfo>("get_user_info", { accessToken, domain: appConfig.auth.auth0Domain }),
  logout: () => invoke<null>("logout", {}),
};
