import { useSearchParams } from "react-router";
import { AccountPageFrame } from "@/components/account/page-heading";
import { Tabs, TabsContent, TabsList, TabsTrigger } from "@/components/ui/tabs";

const settingsTabs = [
  { value: "ai", label: "AI & Models" },
  { value: "local-models", label: "Local Models" },
];

export function SettingsPage() {
  // The account page's buttons name the tab to open; anything else opens the first.
  const [params] = useSearchParams();
  const requested = params.get("tab");
  const initialTab = settingsTabs.some((tab) => tab.value === requested) ? requested! : settingsTabs[0].value;

  return (
    <AccountPageFrame title="Settings" description="Manage your account settings and preferences">
      <Tabs key={initialTab} defaultValue={initialTab}>
        {/* In a narrow page a sixth of the width is less than a label: the label wraps. */}
        <TabsList className="grid h-auto min-h-9 w-full grid-cols-6">
          {settingsTabs.map((tab) => (
            <TabsTrigger
              key={tab.value}
              value={tab.value}
              className="h-auto min-w-0 self-stretch whitespace-normal"
            >
              {tab.label}
            </TabsTrigger>
          ))}
        </TabsList>
        {settingsTabs.map((tab) => (
          <TabsContent key={tab.value} value={tab.value} />
        ))}
      </Tabs>
    </AccountPageFrame>
  );
}
