import { act, screen } from "@testing-library/react";
import { beforeEach, vi } from "vitest";
import {
  answerCommands,
  invokeMock,
  probe,
  renderApp,
  signedInBackEnd,
  type Answer,
} from "@/test/app-harness";

// The item pages inside the signed-in layout, with the IPC module mocked (vi.mock("@/lib/ipc")
// in the test file): a back end that answers the layout's own list queries with nothing.

export function itemBackEnd(answers: Record<string, Answer> = {}, rejects: Record<string, string> = {}) {
  answerCommands({ ...signedInBackEnd(), get_knowledge_items: [], get_projects: [], ...answers }, rejects);
}

/** Signs in, then goes to `path` the way the interface's own links do. */
export async function openAt(path: string) {
  renderApp("/");
  await screen.findByText("Knowledge Hub");
  act(() => void probe.navigate(path));
}

/** Before each test of the file: a fresh IPC mock, the pages' console lines kept quiet. */
export function freshBackEndEachTest(alsoReset?: () => void) {
  beforeEach(() => {
    invokeMock().mockReset();
    vi.spyOn(console, "log").mockImplementation(() => {});
    vi.spyOn(console, "error").mockImplementation(() => {});
    alsoReset?.();
  });
}
