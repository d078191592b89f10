import { ChartColumn, Cpu, ExternalLink, Key, Plus } from "lucide-react";
import { useNavigate } from "react-router";
import { Badge } from "@/components/ui/badge";
import { Button } from "@/components/ui/button";
import { Card, CardContent, CardDescription, CardHeader, CardTitle } from "@/components/ui/card";
import { Progress } from "@/components/ui/progress";
import { settingsPath } from "@/lib/paths";

// Sample figures: the account shows no real usage.
const tokensUsed = 3250;
const tokensAllowed = 10000;
const resetDate = "August 1, 2025";
const usageByFeature = [
  { feature: "Chat", tokens: 2150 },
  { feature: "Search", tokens: 1100 },
];
const localModels = [
  { name: "Llama 3.1 8B", sizeGb: 4.7 },
  { name: "Mistral 7B", sizeGb: 4.1 },
];
const cloudProviders = ["OpenRouter", "OpenAI"];

const HUGGING_FACE_MODELS_URL = "https://huggingface.co/models";
const OPENROUTER_KEYS_URL = "https://openrouter.ai/keys";

function CardHeading({
  icon: Icon,
  title,
  description,
}: {
  icon: typeof Cpu;
  title: string;
  description: string;
}) {
  return (
    <CardHeader>
      <CardTitle className="flex items-center gap-2">
        <Icon className="size-5" />
        {title}
      </CardTitle>
      <CardDescription>{description}</CardDescription>
    </CardHeader>
  );
}

function ExternalAnchor({ href, children }: { href: string; children: string }) {
  return (
    <a
      href={href}
      target="_blank"
      rel="noopener noreferrer"
      className="text-primary inline-flex items-center gap-1 text-sm hover:underline"
    >
      {children}
      <ExternalLink className="size-3" />
    </a>
  );
}

export function AiUsageCard() {
  const percent = Math.round((tokensUsed / tokensAllowed) * 100);
  return (
    <Card>
      <CardHeading icon={ChartColumn} title="AI Usage" description="Your current AI usage this month" />
      <CardContent className="flex flex-col gap-4">
        <div className="flex flex-col gap-2">
          <div className="flex justify-between text-sm">
            <span className="font-medium">Tokens Used</span>
            <span className="text-muted-foreground">
              {tokensUsed.toLocaleString("en-US")} / {tokensAllowed.toLocaleString("en-US")}
            </span>
          </div>
          <Progress value={percent} aria-label="Tokens used" />
          <p className="text-muted-foreground text-xs">Resets on {resetDate}</p>
        </div>
        <div className="flex flex-col gap-2">
          <h4 className="text-sm font-medium">Usage by Feature</h4>
          {usageByFeature.map(({ feature, tokens }) => (
            <div key={feature} className="flex justify-between text-sm">
              <span className="text-muted-foreground">{feature}</span>
              <span>{tokens.toLocaleString("en-US")} tokens</span>
            </div>
          ))}
        </div>
      </CardContent>
    </Card>
  );
}

export function LocalModelsCard() {
  const navigate = useNavigate();
  return (
    <Card>
      <CardHeading icon={Cpu} title="Local Models" description="Your installed AI models" />
      <CardContent className="flex flex-col gap-4">
        <ul className="flex flex-col gap-2">
          {localModels.map((model) => (
            <li key={model.name} className="flex items-center justify-between gap-2 text-sm">
              <span className="flex items-center gap-2">
                {model.name}
                <Badge className="border-transparent bg-green-500/15 text-green-600 dark:text-green-400">
                  Active
                </Badge>
              </span>
              <span className="text-muted-foreground">{model.sizeGb} GB</span>
            </li>
          ))}
        </ul>
        <Button variant="outline" onClick={() => navigate(`${settingsPath()}?tab=local-models`)}>
          <Plus />
          Manage Local Models
        </Button>
        <ExternalAnchor href={HUGGING_FACE_MODELS_URL}>Browse models on Hugging Face</ExternalAnchor>
      </CardContent>
    </Card>
  );
}

export function CloudApiKeysCard() {
  const navigate = useNavigate();
  return (
    <Card>
      <CardHeading
        icon={Key}
        title="Cloud API Keys"
        description="Manage your cloud AI provider connections"
      />
      <CardContent className="flex flex-col gap-4">
        <ul className="flex flex-col gap-2">
          {cloudProviders.map((provider) => (
            <li key={provider} className="flex items-center justify-between text-sm">
              <span>{provider}</span>
              <Badge variant="outline" className="border-amber-500/50 text-amber-500">
                Not Connected
              </Badge>
            </li>
          ))}
        </ul>
        <Button variant="outline" onClick={() => navigate(`${settingsPath()}?tab=ai`)}>
          <Plus />
          Configure API Keys
        </Button>
        <ExternalAnchor href={OPENROUTER_KEYS_URL}>Get an OpenRouter API key</ExternalAnchor>
      </CardContent>
    </Card>
  );
}
