import { apiRequest } from "./request";

// The id is encoded so it always stays one path segment.
export const getUserById = <T = unknown>(id: string) => apiRequest<T>(`/users/${encodeURIComponent(id)}`);
