import { useFeatureFlagEnabled } from "posthog-js/react";

export const ACCOUNT_AI_DETAILS_FLAG = "account-ai-details";

/**
 * Whether the account's AI details are shown. The analytics client answers undefined until
 * its flags have loaded, and never loads them without a reachable host: that reads as off.
 */
export function useAccountAiDetails(): boolean {
  return useFeatureFlagEnabled(ACCOUNT_AI_DETAILS_FLAG) === true;
}
