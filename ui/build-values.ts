import { PLACEHOLDER_ANALYTICS_KEY } from "./src/config/analytics-key";

// The interface's build-time values. Each default below can be overridden at build time by an
// environment variable of the same name (or a .env file in ui/). The defaults point the
// sign-in at the local development sign-in service, so a plain build signs in offline, and
// carry the placeholder analytics key, with which the analytics client is never started (its
// host, a loopback address where nothing listens, is a second guard): no data leaves the machine.

export const buildValueDefaults = {
  VITE_AUTH0_DOMAIN: "localhost:8443",
  VITE_AUTH0_CLIENT_ID: "quillmark-dev-client",
  VITE_QUILLMARK_API_BASE_URL: "https://api.quillmark.invalid",
  VITE_LANDING_BASE_URL: "https://quillmark.invalid",
  VITE_PUBLIC_POSTHOG_KEY: PLACEHOLDER_ANALYTICS_KEY,
  VITE_PUBLIC_POSTHOG_HOST: "http://localhost:9",
  VITE_APP_VERSION: "v0.1.31",
  VITE_APP_BASE_URL: "",
} as const;

export type BuildValues = Record<keyof typeof buildValueDefaults, string | undefined>;

/** The defaults with every value that `env` sets laid over them. */
export function resolveBuildValues(env: Record<string, string | undefined>): BuildValues {
  const values: BuildValues = { ...buildValueDefaults };
  for (const key of Object.keys(buildValueDefaults) as (keyof BuildValues)[]) {
    if (env[key] !== undefined) values[key] = env[key];
  }
  return values;
}
