import type { ReactNode } from "react";
import { ArrowRight, Check, Sparkles, Zap } from "lucide-react";
import { Link } from "react-router";
import { Badge } from "@/components/ui/badge";
import { Button } from "@/components/ui/button";
import { Card, CardContent, CardDescription, CardFooter, CardHeader, CardTitle } from "@/components/ui/card";
import { cn } from "@/lib/utils";
import { homePath } from "@/lib/paths";

const planFeatures = [
  "10,000 AI tokens per month",
  "Access to basic AI models",
  "Standard rate limits (10 requests/min)",
  "Community support",
];

const proFeatures = ["Unlimited AI tokens", "All premium AI models", "Higher rate limits"];

function FeatureList({
  features,
  icon,
  className,
}: {
  features: string[];
  icon: ReactNode;
  className: string;
}) {
  return (
    <ul className={cn("flex flex-col text-sm", className)}>
      {features.map((feature) => (
        <li key={feature} className="flex items-center gap-2">
          {icon}
          {feature}
        </li>
      ))}
    </ul>
  );
}

export function SubscriptionCard() {
  return (
    <Card>
      <CardHeader className="flex flex-row items-start justify-between gap-4">
        <div className="flex flex-col gap-1.5">
          <CardTitle>Subscription</CardTitle>
          <CardDescription>Manage your subscription and billing</CardDescription>
        </div>
        <Badge variant="outline">Free</Badge>
      </CardHeader>
      <CardContent className="flex flex-col gap-6">
        <div className="flex flex-col gap-3">
          <h3 className="text-sm font-medium">Current Plan Features</h3>
          <FeatureList
            features={planFeatures}
            icon={<Check className="size-4 text-green-500" />}
            className="gap-2"
          />
        </div>
        <div className="rounded-lg bg-gradient-to-r from-violet-500 to-purple-600 p-4 text-white">
          <div className="mb-2 flex items-center gap-2 font-semibold">
            <Sparkles className="size-5" />
            Upgrade to Pro
          </div>
          <p className="mb-3 text-sm text-white/90">
            Get unlimited tokens, access to all AI models, and premium features.
          </p>
          <FeatureList features={proFeatures} icon={<Zap className="size-4" />} className="mb-4 gap-1.5" />
          <Button className="bg-white text-purple-700 hover:bg-white/90">Upgrade Now</Button>
        </div>
      </CardContent>
      <CardFooter>
        {/* The interface's own root cannot be opened by a system browser, so this stays in place. */}
        <Button variant="outline" className="w-full" asChild>
          <Link to={homePath()}>
            Compare Plans
            <ArrowRight />
          </Link>
        </Button>
      </CardFooter>
    </Card>
  );
}
