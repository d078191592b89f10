import { StrictMode } from "react";
import { createRoot } from "react-dom/client";
import { BrowserRouter } from "react-router";
import { PostHogProvider } from "posthog-js/react";
import type { PostHogConfig } from "posthog-js";
import { appConfig } from "@/config/app-config";
import { TokenStore } from "@/auth/token-store";
import { queryClient } from "@/lib/query-client";
import { setTokenProvider, setupApiClient } from "@/packages/api-client";
import "@/components/code-block/prism-global";
import { AppShell } from "./app-shell";
import "./index.css";

// The static check keeps the inspector out of the delivered bundle altogether.
if (import.meta.env.DEV && appConfig.app.isDevelopment) {
  void import("react-scan").then(({ scan }) => scan({ enabled: true }));
}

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
        <AppShell queryClient={queryClient} />
      </BrowserRouter>
    </PostHogProvider>
  </StrictMode>,
);
