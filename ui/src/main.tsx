import "@/components/design/excalidraw-assets";
import { StrictMode } from "react";
import { createRoot } from "react-dom/client";
import { BrowserRouter } from "react-router";
import { appConfig } from "@/config/app-config";
import { TokenStore } from "@/auth/token-store";
import { AnalyticsProvider } from "@/components/analytics-provider";
import { queryClient } from "@/lib/query-client";
import { setTokenProvider, setupApiClient } from "@/packages/api-client";
import "@/components/code-block/prism-global";
import { AppShell } from "./app-shell";
import "@excalidraw/excalidraw/index.css";
import "./index.css";

// The static check keeps the inspector out of the delivered bundle altogether.
if (import.meta.env.DEV && appConfig.app.isDevelopment) {
  void import("react-scan").then(({ scan }) => scan({ enabled: true }));
}

setupApiClient({ QUILLMARK_API_BASE_URL: appConfig.api.baseUrl });
setTokenProvider(new TokenStore());

const rootElement = document.getElementById("root");
if (!rootElement) throw new Error("Root element not found.");

createRoot(rootElement).render(
  <StrictMode>
    <AnalyticsProvider settings={appConfig.posthog}>
      <BrowserRouter>
        <AppShell queryClient={queryClient} />
      </BrowserRouter>
    </AnalyticsProvider>
  </StrictMode>,
);
