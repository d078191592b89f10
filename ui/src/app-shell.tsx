import type { QueryClient } from "@tanstack/react-query";
import { QueryClientProvider } from "@tanstack/react-query";
import { ReactQueryDevtools } from "@tanstack/react-query-devtools";
import { Toaster } from "sonner";
import { AuthProvider } from "@/auth/auth-provider";
import { AppErrorBoundary } from "@/components/app-error-boundary";
import { CommandPalette } from "@/components/command/command-palette";
import { CommandProvider } from "@/components/command/command-provider";
import { ModalHost } from "@/components/modal-host";
import { AppRoutes } from "@/routes/app-routes";
import { StableNavigateProvider } from "@/lib/stable-navigate";

/** Everything below the router: the entry mounts it in the browser router, tests in a memory one. */
export function AppShell({ queryClient }: { queryClient: QueryClient }) {
  return (
    <StableNavigateProvider>
      <AppErrorBoundary>
        <QueryClientProvider client={queryClient}>
          <AuthProvider>
            <ModalHost>
              <CommandProvider>
                <AppRoutes />
                <CommandPalette />
                <Toaster position="top-right" />
              </CommandProvider>
            </ModalHost>
          </AuthProvider>
          <ReactQueryDevtools initialIsOpen={false} />
        </QueryClientProvider>
      </AppErrorBoundary>
    </StableNavigateProvider>
  );
}
