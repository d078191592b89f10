import { QueryClient } from "@tanstack/react-query";

/** The interface's one query client, with the library's defaults. */
export const queryClient = new QueryClient();
