export { setupApiClient, getApiClientConfig } from "./config";
export { setTokenProvider, getTokenProvider, type TokenProvider } from "./token-provider";
export { apiRequest, ApiError } from "./request";
export { getUserById } from "./users";
