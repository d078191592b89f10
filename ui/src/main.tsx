import { StrictMode } from "react";
import { createRoot } from "react-dom/client";
import { BrowserRouter } from "react-router";
import { QueryClient, QueryClientProvider } from "@tanstack/react-query";
import { ReactQueryDevtools } from "@tanstack/react-query-devtools";
import { PostHogProvider } from "posthog-js/react";
import type { PostHogConfig } from "posthog-js";
import { Toaster } from "sonner";
import { appConfig } from "@/config/app-config";
import { AuthProvider } from "@/auth/auth-provider";
import { TokenStore } from "@/auth/token-store";
import { AppErrorBoundary } from "@/components/app-error-boundary";
import { CommandPalette } from "@/components/command/command-palette";
import { CommandProvider } from "@/components/command/command-provider";
import { ModalHost } from "@/components/modal-host";
import { setTokenProvider, setupApiClient } from "@/packages/api-client";
import { AppRoutes } from "@/routes/app-routes";
import "./index.css";

// The static check keeps the inspector out of the delivered bundle altogether.
if (import.meta.env.DEV && appConfig.app.isDevelopment) {
  void import("react-scan").then(({ scan }) => scan({ enabled: true }));
}

export const queryClient = new QueryClient();

const analyticsOptions: Partial<PostHogConfig> = {
  api_host: appConfig.posthog.host,
  autocapture: true,
  capture_dead_clicks: true,
  capture_exceptions: true,
};

setupApiClient({ QUILLMARK_API_BASE_URL: appConfig.api.baseUrl });
setTokenProvider(new TokenStore());

const rootElement = document.getElementById("root");
if (!rootElement) throw new Error("Root element not found.");

createRoot(rootElement).render(
  <StrictMode>
    <PostHogProvider apiKey={appConfig.posthog.key} options={analyticsOptions}>
      <BrowserRouter>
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
      </BrowserRouter>
    </PostHogProvider>
  </StrictMode>,
);
