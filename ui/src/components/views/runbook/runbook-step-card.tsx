import { CheckCircle2, Circle, Clock, Copy, Loader2 } from "lucide-react";
import { toast } from "sonner";
import { Badge } from "@/components/ui/badge";
import { Button } from "@/components/ui/button";
import { Card, CardContent, CardHeader } from "@/components/ui/card";
import { cn } from "@/lib/utils";
import { stepLine, type RunbookStep, type StepExecution, type StepStatus } from "./runbook";

const borderColours: Partial<Record<StepStatus, string>> = {
  completed: "#10b981",
  "in-progress": "#3b82f6",
};

export function DurationBadge({ duration }: { duration: string }) {
  return (
    <Badge variant="outline" className="gap-1">
      <Clock />
      {duration}
    </Badge>
  );
}

function StatusIcon({ status }: { status: StepStatus }) {
  switch (status) {
    case "completed":
      return <CheckCircle2 aria-label="Completed" className="size-6 shrink-0 text-green-500" />;
    case "in-progress":
      return <Loader2 aria-label="In progress" className="size-6 shrink-0 animate-spin text-blue-500" />;
    case "skipped":
      return <Circle aria-label="Skipped" className="size-6 shrink-0 text-gray-400" />;
    default:
      return <Circle aria-label="Pending" className="size-6 shrink-0 text-gray-300" />;
  }
}

function copyCommand(command: string) {
  navigator.clipboard.writeText(command).then(
    () => toast.success("Command copied to clipboard"),
    (error: unknown) => console.error("Failed to copy:", error),
  );
}

function StepBody({ content }: { content: string }) {
  return (
    <div className="flex flex-col gap-2 text-sm">
      {content.split("\n").map((line, index) => {
        const parsed = stepLine(line);
        if (parsed.kind === "text") return <p key={index}>{parsed.text}</p>;
        return (
          <div
            key={index}
            className="bg-muted flex items-center gap-2 rounded-md px-3 py-2 font-mono text-xs"
          >
            <code className="flex-1 break-all">{parsed.command}</code>
            <Button
              variant="ghost"
              size="icon"
              className="size-7"
              aria-label={`Copy command ${parsed.command}`}
              onClick={() => copyCommand(parsed.command)}
            >
              <Copy />
            </Button>
          </div>
        );
      })}
    </div>
  );
}

export interface RunbookStepCardProps {
  step: RunbookStep;
  position: number;
  executing: boolean;
  execution: StepExecution | undefined;
  onStatusChange: (status: StepStatus) => void;
}

export function RunbookStepCard({
  step,
  position,
  executing,
  execution,
  onStatusChange,
}: RunbookStepCardProps) {
  const status = execution?.status ?? "pending";
  return (
    <Card
      aria-label={`Step ${position}: ${step.title}`}
      className={cn("gap-3", executing && "border-l-4")}
      style={executing ? { borderLeftColor: borderColours[status] ?? "#e5e7eb" } : undefined}
    >
      <CardHeader className="flex flex-wrap items-center gap-3">
        {executing ? (
          <StatusIcon status={status} />
        ) : (
          <span className="flex size-7 shrink-0 items-center justify-center rounded-full bg-blue-500 text-sm font-semibold text-white">
            {position}
          </span>
        )}
        <h3 className="font-semibold">{step.title}</h3>
        {step.isOptional && <Badge variant="outline">Optional</Badge>}
        {step.estimatedDuration && <DurationBadge duration={step.estimatedDuration} />}
        {executing && (
          <div className="ml-auto flex gap-2">
            <Button
              size="sm"
              variant="outline"
              disabled={status === "completed"}
              onClick={() => onStatusChange("in-progress")}
            >
              Start
            </Button>
            <Button size="sm" disabled={status !== "in-progress"} onClick={() => onStatusChange("completed")}>
              Complete
            </Button>
            {step.isOptional && (
              <Button size="sm" variant="ghost" onClick={() => onStatusChange("skipped")}>
                Skip
              </Button>
            )}
          </div>
        )}
      </CardHeader>
      <CardContent>
        <StepBody content={step.content} />
      </CardContent>
    </Card>
  );
}
