// @vitest-environment node
import { afterEach, describe, expect, it, vi } from "vitest";
import type { UserConfig } from "vite";
import viteConfig from "../../vite.config";
import { INVALID_ENV_MESSAGE } from "./env-schema";

const build = () =>
  (viteConfig as (env: { mode: string; command: "build" }) => UserConfig)({
    mode: "production",
    command: "build",
  });

afterEach(() => vi.unstubAllEnvs());

describe("the build's own check of the build-time values", () => {
  it("places the validated defaults into the bundle", () => {
    const values = JSON.parse(String(build().define?.__QUILLMARK_BUILD_VALUES__));
    expect(values).toMatchObject({
      VITE_AUTH0_DOMAIN: "localhost:8443",
      VITE_AUTH0_CLIENT_ID: "quillmark-dev-client",
      VITE_APP_VERSION: "v0.1.31",
    });
  });

  it("takes an override from the environment", () => {
    vi.stubEnv("VITE_AUTH0_DOMAIN", "tenant.example.com");
    const values = JSON.parse(String(build().define?.__QUILLMARK_BUILD_VALUES__));
    expect(values.VITE_AUTH0_DOMAIN).toBe("tenant.example.com");
  });

  it("fails with the run-time message on a bad value instead of shipping a blank window", () => {
    vi.spyOn(console, "error").mockImplementation(() => {});
    vi.stubEnv("VITE_PUBLIC_POSTHOG_HOST", "not a url");
    expect(build).toThrow(INVALID_ENV_MESSAGE);
  });
});
