import { getApiClientConfig } from "./config";
import { getAuthorizationHeader } from "./token-provider";

export class ApiError extends Error {
  constructor(
    message: string,
    readonly status: number,
    readonly data: unknown,
  ) {
    super(message);
    this.name = "ApiError";
  }
}

export async function apiRequest<T>(path: string, options: RequestInit = {}): Promise<T> {
  const { QUILLMARK_API_BASE_URL } = getApiClientConfig();
  const headers = new Headers(options.headers);
  for (const [name, value] of Object.entries(await getAuthorizationHeader())) {
    headers.set(name, value);
  }
  const response = await fetch(`${QUILLMARK_API_BASE_URL}${path}`, { ...options, headers });
  const data = await response.json();
  if (!response.ok) {
    const message =
      data && typeof data === "object" && typeof (data as { message?: unknown }).message === "string"
        ? (data as { message: string }).message
        : `HTTP ${response.status}`;
    throw new ApiError(message, response.status, data);
  }
  return data as T;
}
