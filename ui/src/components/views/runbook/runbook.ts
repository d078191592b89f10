// A runbook as its view reads it from the item's content, and the rules of execution mode.

export interface RunbookStep {
  id: string;
  title: string;
  content: string;
  estimatedDuration?: string;
  isOptional: boolean;
}

export interface RunbookVariable {
  name: string;
  required: boolean;
  description?: string;
  defaultValue?: string;
}

export interface Runbook {
  content: string;
  steps: RunbookStep[];
  prerequisites: string[];
  variables: RunbookVariable[];
  difficulty?: string;
  estimatedDuration?: string;
}

export type StepStatus = "pending" | "in-progress" | "completed" | "skipped";

export interface StepExecution {
  status: StepStatus;
  startTime?: number;
  endTime?: number;
}

const isRecord = (value: unknown): value is Record<string, unknown> =>
  typeof value === "object" && value !== null && !Array.isArray(value);

const text = (value: unknown) => (typeof value === "string" ? value : value == null ? "" : String(value));
const optionalText = (value: unknown) => (typeof value === "string" && value ? value : undefined);
const records = (value: unknown) => (Array.isArray(value) ? value.filter(isRecord) : []);

/**
 * The runbook held in `content`: JSON text, or an object used as it is. Missing or malformed
 * lists read as empty, so any object shows; anything that is not an object throws.
 */
export function parseRunbook(content: unknown): Runbook {
  const value: unknown = typeof content === "string" ? JSON.parse(content) : content;
  if (!isRecord(value)) throw new Error("A runbook is a JSON object");
  return {
    content: text(value.content),
    steps: records(value.steps).map((step, index) => ({
      id: text(step.id) || `step-${index + 1}`,
      title: text(step.title),
      content: text(step.content),
      estimatedDuration: optionalText(step.estimatedDuration),
      isOptional: step.isOptional === true,
    })),
    prerequisites: Array.isArray(value.prerequisites) ? value.prerequisites.map(text) : [],
    variables: records(value.variables).map((variable) => ({
      name: text(variable.name),
      required: variable.required === true,
      description: optionalText(variable.description),
      defaultValue: optionalText(variable.defaultValue),
    })),
    difficulty: optionalText(value.difficulty),
    estimatedDuration: optionalText(value.estimatedDuration),
  };
}

/** Completed and skipped steps as a share of all steps, 0 to 100. */
export function progressPercent(steps: RunbookStep[], executions: Record<string, StepExecution>): number {
  if (steps.length === 0) return 0;
  const done = steps.filter((step) => {
    const status = executions[step.id]?.status;
    return status === "completed" || status === "skipped";
  }).length;
  return (done / steps.length) * 100;
}

/** A step's execution after a change of status at `now`. */
export function withStatus(
  previous: StepExecution | undefined,
  status: StepStatus,
  now: number,
): StepExecution {
  return {
    status,
    startTime: status === "in-progress" ? now : previous?.startTime,
    endTime: status === "completed" || status === "skipped" ? now : undefined,
  };
}

/** Minutes and seconds since `start`, as "m:ss". */
export function elapsedText(start: number, now: number): string {
  const seconds = Math.max(0, Math.floor((now - start) / 1000));
  return `${Math.floor(seconds / 60)}:${String(seconds % 60).padStart(2, "0")}`;
}

export type StepLine = { kind: "command"; command: string } | { kind: "text"; text: string };

/**
 * One line of a step's body: a line starting with a backtick holds a command (every fence
 * and backtick removed); an empty command stays a paragraph, as does every other line.
 */
export function stepLine(line: string): StepLine {
  if (line.trim().startsWith("`")) {
    const command = line.replaceAll("```", "").replaceAll("`", "").trim();
    if (command) return { kind: "command", command };
  }
  return { kind: "text", text: line };
}
