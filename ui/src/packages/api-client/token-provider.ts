export interface TokenProvider {
  getToken(): Promise<string | null>;
}

let provider: TokenProvider | null = null;

export function setTokenProvider(next: TokenProvider | null): void {
  provider = next;
}

export function getTokenProvider(): TokenProvider | null {
  return provider;
}

export async function getAuthorizationHeader(): Promise<Record<string, string>> {
  console.log("🔑 Getting authorization header...");
  if (!provider) {
    console.log("❌ No token provider configured");
    return {};
  }
  try {
    const token = await provider.getToken();
    if (!token) {
      console.log("❌ No token available from provider");
      return {};
    }
    console.log("✅ Authorization header added for API request");
    return { Authorization: `Bearer ${token}` };
  } catch (error) {
    console.error("❌ Error getting token from provider:", error);
    return {};
  }
}
