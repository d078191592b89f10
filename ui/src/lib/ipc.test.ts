import { afterEach, describe, expect, it, vi } from "vitest";
import { invoke, NO_BRIDGE_ERROR } from "./ipc";

describe("invoke over the page bridge", () => {
  afterEach(() => {
    delete window.__QUILLMARK_INTERNALS__;
  });

  it("rejects with a plain text when the page runs without the bridge", async () => {
    await expect(invoke("get_projects", { userId: "u" })).rejects.toBe(NO_BRIDGE_ERROR);
  });

  it("passes command, arguments and options through and resolves with the reply", async () => {
    const bridge = vi.fn().mockResolvedValue({ ok: 1 });
    window.__QUILLMARK_INTERNALS__ = { invoke: bridge };
    const bytes = new Uint8Array([1, 2]);
    await expect(invoke("cmd", bytes, { headers: { path: "%2Ftmp" } })).resolves.toEqual({ ok: 1 });
    expect(bridge).toHaveBeenCalledWith("cmd", bytes, { headers: { path: "%2Ftmp" } });
    await invoke("logout");
    expect(bridge).toHaveBeenLastCalledWith("logout", {}, undefined);
  });

  it.each([
    ["a rejected call", () => Promise.reject("Command x not found")],
    [
      "a bridge that throws",
      () => {
        throw "Command x not found";
      },
    ],
  ])("turns %s into a rejection with the same text", async (_, impl) => {
    window.__QUILLMARK_INTERNALS__ = { invoke: vi.fn(impl) };
    await expect(invoke("x")).rejects.toBe("Command x not found");
  });
});
