import { AccountPageFrame } from "@/components/account/page-heading";
import { SubscriptionCard } from "@/components/account/subscription-card";
import { AiUsageCard, CloudApiKeysCard, LocalModelsCard } from "@/components/account/usage-cards";
import { Separator } from "@/components/ui/separator";
import { useAccountAiDetails } from "@/lib/analytics";

export function AccountPage() {
  const showAiDetails = useAccountAiDetails();
  return (
    <AccountPageFrame title="Account" description="Manage your account details and subscription">
      <div className="grid gap-6 lg:grid-cols-3">
        <div className="flex flex-col gap-6 lg:col-span-2">
          {showAiDetails && (
            <>
              <SubscriptionCard />
              <Separator />
              <div className="grid gap-6 md:grid-cols-2">
                <AiUsageCard />
                <LocalModelsCard />
              </div>
              <Separator />
              <CloudApiKeysCard />
            </>
          )}
        </div>
      </div>
    </AccountPageFrame>
  );
}
