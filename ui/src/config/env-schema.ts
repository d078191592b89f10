import { z } from "zod";

// Shared by the build (vite.config.ts) and the run-time check (app-config.ts), so a bad value
// fails the build with the same message instead of shipping a window that renders nothing.
export const envSchema = z.object({
  VITE_AUTH0_DOMAIN: z.string(),
  VITE_AUTH0_CLIENT_ID: z.string(),
  VITE_QUILLMARK_API_BASE_URL: z.string().url({ message: "Invalid API URL" }),
  VITE_LANDING_BASE_URL: z.string().url({ message: "Invalid API URL" }),
  VITE_PUBLIC_POSTHOG_KEY: z.string().min(1, { message: "Invalid Posthog key" }),
  VITE_PUBLIC_POSTHOG_HOST: z.string().url({ message: "Invalid Posthog host" }),
  VITE_APP_VERSION: z.string().default("1.0.0"),
});

export type Env = z.infer<typeof envSchema>;

export const INVALID_ENV_MESSAGE = "Invalid environment variables, check the console for more details.";

/** Validates raw build values; logs the issues and throws the fixed message on failure. */
export function parseEnv(raw: unknown): Env {
  const result = envSchema.safeParse(raw);
  if (!result.success) {
    console.error("❌ Invalid environment variables:", z.prettifyError(result.error));
    throw new Error(INVALID_ENV_MESSAGE);
  }
  return result.data;
}
