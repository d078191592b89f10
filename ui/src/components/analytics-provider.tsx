import type { ReactNode } from "react";
import posthog, { type PostHogConfig } from "posthog-js";
import { PostHogProvider } from "posthog-js/react";
import { PLACEHOLDER_ANALYTICS_KEY } from "@/config/analytics-key";

export interface AnalyticsSettings {
  key: string;
  host: string;
}

export const analyticsOptions = (host: string): Partial<PostHogConfig> => ({
  api_host: host,
  autocapture: true,
  capture_dead_clicks: true,
  capture_exceptions: true,
});

/**
 * The analytics client for the whole interface. With the placeholder key there is no project
 * to report to, so the client is handed over unstarted: it fetches nothing and sends nothing,
 * and every feature flag reads as off.
 */
export function AnalyticsProvider({
  settings,
  children,
}: {
  settings: AnalyticsSettings;
  children: ReactNode;
}) {
  if (settings.key === PLACEHOLDER_ANALYTICS_KEY) {
    return <PostHogProvider client={posthog}>{children}</PostHogProvider>;
  }
  return (
    <PostHogProvider apiKey={settings.key} options={analyticsOptions(settings.host)}>
      {children}
    </PostHogProvider>
  );
}
