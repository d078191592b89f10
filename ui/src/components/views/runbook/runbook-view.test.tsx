import { act, screen, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { beforeEach, describe, expect, it, vi } from "vitest";
import { toast } from "sonner";
import { probe, renderSignedIn } from "@/test/app-harness";
import { itemWithFile } from "@/test/items";
import { elapsedText, parseRunbook, progressPercent, stepLine, withStatus } from "./runbook";

vi.mock("@/lib/ipc", () => ({ invoke: vi.fn() }));
vi.mock("sonner", async (importOriginal) => {
  const real = await importOriginal<typeof import("sonner")>();
  return { ...real, toast: { ...real.toast, success: vi.fn(), error: vi.fn() } };
});

beforeEach(() => {
  vi.spyOn(console, "log").mockImplementation(() => {});
  vi.spyOn(console, "error").mockImplementation(() => {});
});

const deploy = {
  content: "Deploy the web tier.\nRoll back on errors.",
  difficulty: "intermediate",
  estimatedDuration: "30 min",
  prerequisites: ["VPN access", "kubectl 1.30"],
  variables: [
    { name: "NAMESPACE", required: true, description: "Target namespace", defaultValue: "web" },
    { name: "DRY_RUN", required: false },
  ],
  steps: [
    {
      id: "s1",
      title: "Build",
      content: "Build the image\n`make image`",
      isOptional: false,
      estimatedDuration: "5 min",
    },
    { id: "s2", title: "Smoke test", content: "```\nrun the checks\n```", isOptional: true },
    { id: "s3", title: "Roll out", content: "`kubectl apply -f web.yaml`", isOptional: false },
    { id: "s4", title: "Announce", content: "Post in #releases", isOptional: true },
  ],
};

async function openRunbook(content: unknown, { parses = true } = {}) {
  renderSignedIn({
    get_knowledge_item_with_file: itemWithFile({
      knowledgeItemType: "runbook",
      title: "Deploy web",
      content: content as string,
    }),
  });
  await screen.findByText("Knowledge Hub");
  act(() => void probe.navigate("/items/runbook/item-1"));
  if (parses) await screen.findByRole("heading", { name: "Deploy web" });
}

const step = (title: string) => screen.getByRole("generic", { name: new RegExp(`^Step \\d: ${title}$`) });
const inStep = (title: string, button: string) => within(step(title)).getByRole("button", { name: button });

describe("RunbookView", () => {
  it("shows the overview, prerequisites, steps and variables in their tabs", async () => {
    const user = userEvent.setup();
    await openRunbook(JSON.stringify(deploy));
    expect(screen.getByText("intermediate")).toBeInTheDocument();
    expect(screen.getByText("30 min")).toBeInTheDocument();
    expect(screen.getByText("Deploy the web tier.")).toBeInTheDocument();
    expect(screen.getByText("Roll back on errors.")).toBeInTheDocument();
    await user.click(screen.getByRole("tab", { name: "Prerequisites" }));
    expect(screen.getByText("kubectl 1.30")).toBeInTheDocument();
    await user.click(screen.getByRole("tab", { name: "Variables" }));
    expect(screen.getByText("NAMESPACE")).toBeInTheDocument();
    expect(screen.getAllByText("Required")).toHaveLength(1);
    expect(screen.getByText("Target namespace")).toBeInTheDocument();
    expect(screen.getByText("web")).toBeInTheDocument();
    await user.click(screen.getByRole("tab", { name: "Steps" }));
    expect(within(step("Build")).getByText("1")).toBeInTheDocument();
    expect(within(step("Smoke test")).getByText("Optional")).toBeInTheDocument();
    // A command line becomes a command box; a bare fence stays a paragraph.
    expect(within(step("Build")).getByText("make image").tagName).toBe("CODE");
    expect(within(step("Smoke test")).getAllByText("```")).toHaveLength(2);
    expect(within(step("Smoke test")).getByText("run the checks").tagName).toBe("P");
    // View mode has no step buttons.
    expect(within(step("Build")).queryByRole("button", { name: "Start" })).not.toBeInTheDocument();
  });

  it("execution mode: step rules, progress, exit and restart", async () => {
    const user = userEvent.setup();
    await openRunbook(JSON.stringify(deploy));
    await user.click(screen.getByRole("button", { name: "Start Execution" }));
    expect(toast.success).toHaveBeenCalledWith("Execution mode started");
    expect(screen.getByText("Execution in progress")).toBeInTheDocument();
    expect(screen.getByLabelText("Elapsed time")).toHaveTextContent(/^0:0\d$/);
    expect(screen.getByText("0% complete")).toBeInTheDocument();
    await user.click(screen.getByRole("tab", { name: "Steps" }));

    expect(inStep("Build", "Complete")).toBeDisabled();
    expect(within(step("Build")).queryByRole("button", { name: "Skip" })).not.toBeInTheDocument();
    await user.click(inStep("Build", "Start"));
    expect(within(step("Build")).getByLabelText("In progress")).toBeInTheDocument();
    expect(step("Build")).toHaveStyle({ borderLeftColor: "#3b82f6" });
    await user.click(inStep("Build", "Complete"));
    expect(inStep("Build", "Start")).toBeDisabled();
    expect(step("Build")).toHaveStyle({ borderLeftColor: "#10b981" });
    await user.click(inStep("Smoke test", "Skip"));
    expect(within(step("Smoke test")).getByLabelText("Skipped")).toBeInTheDocument();
    expect(screen.getByText("50% complete")).toBeInTheDocument();

    // A skipped step can be started again.
    await user.click(inStep("Smoke test", "Start"));
    expect(screen.getByText("25% complete")).toBeInTheDocument();
    await user.click(inStep("Smoke test", "Complete"));

    await user.click(screen.getByRole("button", { name: "Exit Execution" }));
    expect(screen.getByRole("button", { name: "Start Execution" })).toBeInTheDocument();
    expect(within(step("Build")).getByText("1")).toBeInTheDocument();
    await user.click(screen.getByRole("button", { name: "Start Execution" }));
    expect(screen.getByText("0% complete")).toBeInTheDocument();
    expect(within(step("Build")).getByLabelText("Pending")).toBeInTheDocument();
  });

  it("a command box copies the command without backticks through the web view's clipboard", async () => {
    const user = userEvent.setup();
    await openRunbook(JSON.stringify(deploy));
    await user.click(screen.getByRole("tab", { name: "Steps" }));
    await user.click(screen.getByRole("button", { name: "Copy command kubectl apply -f web.yaml" }));
    expect(await navigator.clipboard.readText()).toBe("kubectl apply -f web.yaml");
    expect(toast.success).toHaveBeenCalledWith("Command copied to clipboard");
  });

  it.each([
    ["an empty object", "{}"],
    ["lists of the wrong type", JSON.stringify({ steps: "none", prerequisites: null, variables: 3 })],
    ["an object already parsed", { content: "Already an object" }],
  ])("a runbook of %s shows empty tabs and never throws", async (_, content) => {
    const user = userEvent.setup();
    await openRunbook(content);
    await user.click(screen.getByRole("tab", { name: "Prerequisites" }));
    expect(screen.getByText("No prerequisites defined for this runbook")).toBeInTheDocument();
    await user.click(screen.getByRole("tab", { name: "Variables" }));
    expect(screen.getByText("No variables defined for this runbook")).toBeInTheDocument();
    await user.click(screen.getByRole("tab", { name: "Steps" }));
    expect(screen.getByText("No steps defined for this runbook")).toBeInTheDocument();
    await user.click(screen.getByRole("button", { name: "Start Execution" }));
    expect(screen.getByText("0% complete")).toBeInTheDocument();
  });

  it("content that does not parse raises the toast and keeps the spinner", async () => {
    await openRunbook("{ not json", { parses: false });
    await vi.waitFor(() => expect(toast.error).toHaveBeenCalled());
    expect(toast.error).toHaveBeenCalledWith("Error parsing runbook content");
    expect(console.error).toHaveBeenCalledWith("Error parsing runbook content:", expect.any(SyntaxError));
    expect(screen.getByRole("status")).toBeInTheDocument();
    expect(screen.queryByRole("tab", { name: "Overview" })).not.toBeInTheDocument();
  });
});

describe("runbook rules", () => {
  const steps = parseRunbook(deploy).steps;

  it("progress counts completed and skipped steps", () => {
    expect(
      progressPercent(steps, {
        s1: { status: "completed" },
        s2: { status: "skipped" },
        s3: { status: "in-progress" },
      }),
    ).toBe(50);
    expect(progressPercent([], {})).toBe(0);
  });

  it("a status change stamps start and end times", () => {
    const started = withStatus(undefined, "in-progress", 1000);
    expect(started).toEqual({ status: "in-progress", startTime: 1000, endTime: undefined });
    const done = withStatus(started, "completed", 5000);
    expect(done).toEqual({ status: "completed", startTime: 1000, endTime: 5000 });
    expect(withStatus(done, "pending", 6000)).toEqual({
      status: "pending",
      startTime: 1000,
      endTime: undefined,
    });
  });

  it.each([
    ["`npm ci`", { kind: "command", command: "npm ci" }],
    ["  ```bash make```", { kind: "command", command: "bash make" }],
    ["```", { kind: "text", text: "```" }],
    ["``", { kind: "text", text: "``" }],
    ["Run `this` later", { kind: "text", text: "Run `this` later" }],
  ])("the step line %j", (line, expected) => {
    expect(stepLine(line)).toEqual(expected);
  });

  it("elapsed time is minutes and padded seconds", () => {
    expect(elapsedText(0, 65_000)).toBe("1:05");
    expect(elapsedText(0, 600_000)).toBe("10:00");
  });
});
