import { renderHook, waitFor } from "@testing-library/react";
import { QueryClient, QueryClientProvider } from "@tanstack/react-query";
import type { ReactNode } from "react";
import { describe, expect, it, vi } from "vitest";
import { invoke } from "@/lib/ipc";
import { useJsonFile, useTextFile } from "./use-file";

vi.mock("@/lib/ipc", () => ({ invoke: vi.fn() }));

function wrapper() {
  const client = new QueryClient({ defaultOptions: { queries: { retry: false } } });
  const Wrapper = ({ children }: { children: ReactNode }) => (
    <QueryClientProvider client={client}>{children}</QueryClientProvider>
  );
  return { client, Wrapper };
}

const bytes = (text: string) => new TextEncoder().encode(text).buffer;

describe("file hooks", () => {
  it("useTextFile reads the stored file through the shell and decodes UTF-8, from a buffer or a list", async () => {
    vi.mocked(invoke).mockResolvedValueOnce(bytes("héllo")).mockResolvedValueOnce([104, 105]);
    const { client, Wrapper } = wrapper();
    const first = renderHook(() => useTextFile("/data/a.yaml"), { wrapper: Wrapper });
    await waitFor(() => expect(first.result.current.data).toBe("héllo"));
    expect(invoke).toHaveBeenCalledWith("plugin:fs|read_text_file", { path: "/data/a.yaml" });
    const second = renderHook(() => useTextFile("/data/b.yaml"), { wrapper: Wrapper });
    await waitFor(() => expect(second.result.current.data).toBe("hi"));
    const query = client.getQueryCache().find({ queryKey: ["textFile", "/data/a.yaml"] });
    expect((query?.options as { staleTime?: number }).staleTime).toBe(300000);
  });

  it("useJsonFile parses, and a file that is not JSON fails the query with its message logged", async () => {
    const error = vi.spyOn(console, "error").mockImplementation(() => {});
    vi.mocked(invoke).mockResolvedValueOnce(bytes('{"elements":[]}')).mockResolvedValueOnce(bytes("{nope"));
    const { Wrapper } = wrapper();
    const good = renderHook(() => useJsonFile("/d/good.json"), { wrapper: Wrapper });
    await waitFor(() => expect(good.result.current.data).toEqual({ elements: [] }));
    const bad = renderHook(() => useJsonFile("/d/bad.json"), { wrapper: Wrapper });
    await waitFor(() => expect(bad.result.current.isError).toBe(true));
    expect(error).toHaveBeenCalledWith(
      "Error reading text from file at filePath: /d/bad.json and then parsing to JSON.",
      expect.any(SyntaxError),
    );
  });

  it("a refused read is logged with the path and fails the query with the shell's text", async () => {
    const error = vi.spyOn(console, "error").mockImplementation(() => {});
    vi.mocked(invoke).mockRejectedValue("forbidden path");
    const { Wrapper } = wrapper();
    const { result } = renderHook(() => useTextFile("/etc/passwd"), { wrapper: Wrapper });
    await waitFor(() => expect(result.current.error).toBe("forbidden path"));
    expect(error).toHaveBeenCalledWith(
      "Error reading text from file at filePath /etc/passwd",
      "forbidden path",
    );
  });

  it("makes no call while disabled", () => {
    const { Wrapper } = wrapper();
    const { result } = renderHook(() => useJsonFile("", { enabled: false }), { wrapper: Wrapper });
    expect(result.current.fetchStatus).toBe("idle");
    expect(invoke).not.toHaveBeenCalled();
  });
});
