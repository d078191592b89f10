import { parseEnv, type Env } from "./env-schema";

export interface AppConfig {
  api: { baseUrl: string };
  auth: { auth0Domain: string; auth0ClientId: string };
  app: { version: string; isDevelopment: boolean; isProduction: boolean };
  landing: { baseUrl: string };
  posthog: { key: string; host: string };
}

export function buildAppConfig(env: Env, mode: { isDev: boolean; isProd: boolean }): AppConfig {
  return {
    api: { baseUrl: env.VITE_QUILLMARK_API_BASE_URL },
    auth: { auth0Domain: env.VITE_AUTH0_DOMAIN, auth0ClientId: env.VITE_AUTH0_CLIENT_ID },
    app: { version: env.VITE_APP_VERSION, isDevelopment: mode.isDev, isProduction: mode.isProd },
    landing: { baseUrl: env.VITE_LANDING_BASE_URL },
    posthog: { key: env.VITE_PUBLIC_POSTHOG_KEY, host: env.VITE_PUBLIC_POSTHOG_HOST },
  };
}

// Validated when this module is first evaluated: a failure stops the entry before it renders.
export const appConfig: AppConfig = buildAppConfig(parseEnv(__QUILLMARK_BUILD_VALUES__), {
  isDev: import.meta.env.DEV,
  isProd: import.meta.env.PROD,
});

const { auth, posthog, ...shown } = appConfig;
console.log("🔧 Config loaded:", {
  mode: import.meta.env.MODE,
  isDev: import.meta.env.DEV,
  isProd: import.meta.env.PROD,
  config: {
    ...shown,
    auth: { auth0Domain: auth.auth0Domain },
    posthog: { host: posthog.host },
  },
});
