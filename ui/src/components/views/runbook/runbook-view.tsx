import { useEffect, useState, type ReactNode } from "react";
import { useParams } from "react-router";
import { CircleAlert, Play } from "lucide-react";
import { toast } from "sonner";
import { Spinner } from "@/components/spinner";
import { Badge } from "@/components/ui/badge";
import { Button } from "@/components/ui/button";
import { Card, CardContent } from "@/components/ui/card";
import { Progress } from "@/components/ui/progress";
import { Tabs, TabsContent, TabsList, TabsTrigger } from "@/components/ui/tabs";
import { useKnowledgeItemWithFile } from "@/hooks/use-knowledge-items";
import { cn } from "@/lib/utils";
import type { KnowledgeItemWithFile } from "@/models/knowledge-item";
import { ItemView } from "../item-view";
import {
  elapsedText,
  parseRunbook,
  progressPercent,
  withStatus,
  type Runbook,
  type StepExecution,
  type StepStatus,
} from "./runbook";
import { DurationBadge, RunbookStepCard } from "./runbook-step-card";

const difficultyColours: Record<string, string> = {
  beginner: "border-green-500/40 bg-green-500/15 text-green-400",
  intermediate: "border-yellow-500/40 bg-yellow-500/15 text-yellow-400",
  advanced: "border-red-500/40 bg-red-500/15 text-red-400",
};

const screenSpinner = <Spinner loading delay={0} fullScreen size="lg" />;

function EmptyState({ children }: { children: ReactNode }) {
  return <p className="text-muted-foreground py-8 text-center text-sm">{children}</p>;
}

// The view reads the item itself, from the cache entry the view page has loaded.
export function RunbookView(_props: { item?: KnowledgeItemWithFile }) {
  const id = useParams().id ?? "";
  const query = useKnowledgeItemWithFile(id);
  const [runbook, setRunbook] = useState<Runbook | null>(null);
  const [mode, setMode] = useState<"view" | "execute">("view");
  const [startTime, setStartTime] = useState(0);
  const [executions, setExecutions] = useState<Record<string, StepExecution>>({});

  const content = query.data?.knowledgeItem.content;
  const loaded = query.data != null;
  useEffect(() => {
    if (!loaded) return;
    try {
      setRunbook(parseRunbook(content));
    } catch (error) {
      console.error("Error parsing runbook content:", error);
      toast.error("Error parsing runbook content");
    }
  }, [loaded, content]);

  if (query.isLoading) return screenSpinner;
  if (query.isError || !query.data) {
    return (
      <div className="flex flex-col items-center gap-3 py-16">
        <CircleAlert className="size-10 text-red-500" />
        <p className="font-semibold">Runbook not found</p>
      </div>
    );
  }
  const item = query.data;
  if (!runbook) return screenSpinner;

  const executing = mode === "execute";
  const startExecution = () => {
    setMode("execute");
    setStartTime(Date.now());
    setExecutions(Object.fromEntries(runbook.steps.map((step) => [step.id, { status: "pending" as const }])));
    toast.success("Execution mode started");
  };
  const changeStatus = (stepId: string, status: StepStatus) =>
    setExecutions((current) => ({ ...current, [stepId]: withStatus(current[stepId], status, Date.now()) }));
  const percent = progressPercent(runbook.steps, executions);

  return (
    <div className="flex flex-col">
      <ItemView item={item} />
      <div className="mx-auto flex w-full max-w-4xl flex-col gap-4 overflow-y-auto">
        {executing ? (
          <Card className="gap-3 border-blue-500/40 bg-blue-500/10">
            <CardContent className="flex flex-col gap-3">
              <div className="flex flex-wrap items-center gap-3">
                <Badge variant="outline" aria-label="Elapsed time">
                  {elapsedText(startTime, Date.now())}
                </Badge>
                <span className="font-medium">Execution in progress</span>
                <Button variant="outline" size="sm" className="ml-auto" onClick={() => setMode("view")}>
                  Exit Execution
                </Button>
              </div>
              <Progress value={percent} aria-label="Progress" />
              <p className="text-muted-foreground text-sm">{Math.round(percent)}% complete</p>
            </CardContent>
          </Card>
        ) : (
          <Card className="gap-3">
            <CardContent className="flex flex-wrap items-center gap-3">
              {runbook.difficulty && (
                <Badge
                  variant="outline"
                  className={cn(
                    difficultyColours[runbook.difficulty] ??
                      "border-gray-500/40 bg-gray-500/15 text-gray-400",
                  )}
                >
                  {runbook.difficulty}
                </Badge>
              )}
              {runbook.estimatedDuration && <DurationBadge duration={runbook.estimatedDuration} />}
              <Button className="ml-auto" onClick={startExecution}>
                <Play />
                Start Execution
              </Button>
            </CardContent>
          </Card>
        )}
        <Tabs defaultValue="overview">
          <TabsList>
            <TabsTrigger value="overview">Overview</TabsTrigger>
            <TabsTrigger value="prerequisites">Prerequisites</TabsTrigger>
            <TabsTrigger value="steps">Steps</TabsTrigger>
            <TabsTrigger value="variables">Variables</TabsTrigger>
          </TabsList>
          <TabsContent value="overview">
            <Card>
              <CardContent className="flex flex-col gap-2 text-sm">
                {runbook.content.split("\n").map((line, index) => (
                  <p key={index}>{line}</p>
                ))}
              </CardContent>
            </Card>
          </TabsContent>
          <TabsContent value="prerequisites">
            {runbook.prerequisites.length === 0 ? (
              <EmptyState>No prerequisites defined for this runbook</EmptyState>
            ) : (
              <ul className="ml-6 list-disc space-y-1 text-sm">
                {runbook.prerequisites.map((prerequisite, index) => (
                  <li key={index}>{prerequisite}</li>
                ))}
              </ul>
            )}
          </TabsContent>
          <TabsContent value="steps" className="flex flex-col gap-3">
            {runbook.steps.length === 0 ? (
              <EmptyState>No steps defined for this runbook</EmptyState>
            ) : (
              runbook.steps.map((step, index) => (
                <RunbookStepCard
                  key={step.id}
                  step={step}
                  position={index + 1}
                  executing={executing}
                  execution={executions[step.id]}
                  onStatusChange={(status) => changeStatus(step.id, status)}
                />
              ))
            )}
          </TabsContent>
          <TabsContent value="variables" className="flex flex-col gap-3">
            {runbook.variables.length === 0 ? (
              <EmptyState>No variables defined for this runbook</EmptyState>
            ) : (
              runbook.variables.map((variable, index) => (
                <div
                  key={`${variable.name}-${index}`}
                  className="flex flex-col gap-1 rounded-lg border p-3 text-sm"
                >
                  <div className="flex items-center gap-2">
                    <code className="bg-muted rounded px-1.5 py-0.5 font-mono">{variable.name}</code>
                    {variable.required && <Badge variant="destructive">Required</Badge>}
                  </div>
                  {variable.description && <p className="text-muted-foreground">{variable.description}</p>}
                  {variable.defaultValue && (
                    <p>
                      Default:{" "}
                      <code className="bg-muted rounded px-1.5 py-0.5 font-mono">
                        {variable.defaultValue}
                      </code>
                    </p>
                  )}
                </div>
              ))
            )}
          </TabsContent>
        </Tabs>
      </div>
    </div>
  );
}
