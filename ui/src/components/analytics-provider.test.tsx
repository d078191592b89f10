import { render, screen } from "@testing-library/react";
import posthog from "posthog-js";
import { useFeatureFlagEnabled } from "posthog-js/react";
import { describe, expect, it, vi } from "vitest";
import { PLACEHOLDER_ANALYTICS_KEY } from "@/config/analytics-key";
import { AnalyticsProvider } from "./analytics-provider";

function Flag() {
  return <p>flag {String(useFeatureFlagEnabled("account-ai-details"))}</p>;
}

describe("AnalyticsProvider", () => {
  it("leaves the client unstarted with the placeholder key; flags read as unknown", () => {
    const init = vi.spyOn(posthog, "init");
    render(
      <AnalyticsProvider settings={{ key: PLACEHOLDER_ANALYTICS_KEY, host: "http://localhost:9" }}>
        <Flag />
      </AnalyticsProvider>,
    );
    expect(screen.getByText("flag undefined")).toBeInTheDocument();
    expect(init).not.toHaveBeenCalled();
  });

  it("starts the client once with a real key and the automatic-capture options", () => {
    const init = vi.spyOn(posthog, "init").mockReturnValue(posthog);
    const key = "phc_" + "a".repeat(43);
    render(
      <AnalyticsProvider settings={{ key, host: "https://eu.i.posthog.com" }}>
        <Flag />
      </AnalyticsProvider>,
    );
    expect(init).toHaveBeenCalledTimes(1);
    expect(init).toHaveBeenCalledWith(key, {
      api_host: "https://eu.i.posthog.com",
      autocapture: true,
      capture_dead_clicks: true,
      capture_exceptions: true,
    });
  });
});
