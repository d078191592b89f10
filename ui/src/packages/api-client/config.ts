import { z } from "zod";

const configSchema = z.object({
  QUILLMARK_API_BASE_URL: z.string().url({ message: "Invalid base URL provided for API Client" }),
});

export type ApiClientConfig = z.infer<typeof configSchema>;

let config: ApiClientConfig | null = null;

export function setupApiClient(input: unknown): void {
  if (config) {
    console.warn("API Client config has already been setup. Ignoring subsequent call.");
    return;
  }
  const result = configSchema.safeParse(input);
  if (!result.success) {
    console.error("❌ Invalid configuration provided to API Client package:", z.prettifyError(result.error));
    throw new Error("Invalid configuration provided to API Client package. Check console for details.");
  }
  config = result.data;
  console.log("✅ API Client package configured successfully.");
}

export function getApiClientConfig(): ApiClientConfig {
  if (!config) {
    throw new Error(
      "API Client package has not been configured yet. Call setupApiClient during application initialization.",
    );
  }
  return config;
}

/** For tests: forget the configuration so set-up can run again. */
export function resetApiClientForTests(): void {
  config = null;
}
