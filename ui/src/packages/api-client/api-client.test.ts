// @vitest-environment node
import { createServer, type IncomingHttpHeaders } from "node:http";
import type { AddressInfo } from "node:net";
import { afterAll, beforeAll, beforeEach, describe, expect, it, vi } from "vitest";
import { resetApiClientForTests } from "./config";
import { ApiError, apiRequest, getUserById, setTokenProvider, setupApiClient } from "./index";

let baseUrl = "";
let seen: { url?: string; headers?: IncomingHttpHeaders } = {};
const server = createServer((req, res) => {
  seen = { url: req.url, headers: req.headers };
  const [status, body] =
    req.url === "/missing"
      ? [404, { message: "No such user" }]
      : req.url === "/broken"
        ? [500, { detail: "x" }]
        : [200, { id: "u1" }];
  res.writeHead(status, { "content-type": "application/json" });
  res.end(JSON.stringify(body));
});

beforeAll(async () => {
  await new Promise<void>((resolve) => server.listen(0, "127.0.0.1", resolve));
  baseUrl = `http://127.0.0.1:${(server.address() as AddressInfo).port}`;
});
afterAll(() => void server.close());

beforeEach(() => {
  resetApiClientForTests();
  setTokenProvider(null);
  for (const level of ["log", "warn", "error"] as const) {
    vi.spyOn(console, level).mockImplementation(() => {});
  }
});

describe("API client set-up", () => {
  it("reading before set-up throws the fixed text", async () => {
    await expect(apiRequest("/x")).rejects.toThrow(
      "API Client package has not been configured yet. Call setupApiClient during application initialization.",
    );
  });

  it("rejects a bad address and ignores a second set-up", () => {
    expect(() => setupApiClient({ QUILLMARK_API_BASE_URL: "nope" })).toThrow(
      "Invalid configuration provided to API Client package. Check console for details.",
    );
    expect(console.error).toHaveBeenCalledWith(
      "❌ Invalid configuration provided to API Client package:",
      expect.stringContaining("Invalid base URL provided for API Client"),
    );
    setupApiClient({ QUILLMARK_API_BASE_URL: "https://a.invalid" });
    expect(console.log).toHaveBeenCalledWith("✅ API Client package configured successfully.");
    setupApiClient({ QUILLMARK_API_BASE_URL: "https://b.invalid" });
    expect(console.warn).toHaveBeenCalledWith(
      "API Client config has already been setup. Ignoring subsequent call.",
    );
  });
});

describe("API requests", () => {
  beforeEach(() => setupApiClient({ QUILLMARK_API_BASE_URL: baseUrl }));

  it.each([
    ["no provider", null, undefined, "❌ No token provider configured"],
    ["no token", { getToken: async () => null }, undefined, "❌ No token available from provider"],
    [
      "a token",
      { getToken: async () => "tok" },
      "Bearer tok",
      "✅ Authorization header added for API request",
    ],
  ])("with %s sends authorization %s", async (_, provider, header, line) => {
    setTokenProvider(provider);
    await expect(getUserById("a/b")).resolves.toEqual({ id: "u1" });
    expect(seen.url).toBe("/users/a%2Fb");
    expect(seen.headers?.authorization).toBe(header);
    expect(console.log).toHaveBeenCalledWith(line);
  });

  it("a throwing provider sends no header; the caller's headers stay, the token wins", async () => {
    setTokenProvider({ getToken: async () => Promise.reject(new Error("down")) });
    await apiRequest("/x", { headers: { "x-extra": "1", authorization: "Bearer old" } });
    expect(seen.headers?.authorization).toBe("Bearer old");
    expect(console.error).toHaveBeenCalledWith("❌ Error getting token from provider:", expect.any(Error));
    setTokenProvider({ getToken: async () => "new" });
    await apiRequest("/x", { headers: { "x-extra": "1", authorization: "Bearer old" } });
    expect(seen.headers).toMatchObject({ "x-extra": "1", authorization: "Bearer new" });
  });

  it.each([
    ["/missing", "No such user", 404],
    ["/broken", "HTTP 500", 500],
  ])("%s fails with %j, carrying status and body", async (path, message, status) => {
    const error = await apiRequest(path).catch((e: unknown) => e);
    expect(error).toBeInstanceOf(ApiError);
    expect(error).toMatchObject({ message, status });
    expect((error as ApiError).data).toBeTypeOf("object");
  });
});
