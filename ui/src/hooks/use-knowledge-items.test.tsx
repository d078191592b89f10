import { act, renderHook, waitFor } from "@testing-library/react";
import { QueryClient, useQuery } from "@tanstack/react-query";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { invoke } from "@/lib/ipc";
import { queryKeys } from "@/lib/query-keys";
import {
  answerCommands,
  callsOf,
  invokeMock,
  sessionWrapper,
  testUser,
  type Answer,
} from "@/test/app-harness";
import {
  useAddFile,
  useCreateKnowledgeItem,
  useDeleteKnowledgeItem,
  useKnowledgeItems,
  useKnowledgeItemWithFile,
  useToggleFavourite,
  useUpdateKnowledgeItem,
} from "./use-knowledge-items";

vi.mock("@/lib/ipc", () => ({ invoke: vi.fn() }));

let queryClient: QueryClient;
const render = <T,>(hook: () => T, user: typeof testUser | null = testUser) =>
  renderHook(hook, { wrapper: sessionWrapper(user, queryClient) });

const items = (count: number) =>
  Array.from({ length: count }, (_, i) => ({ id: `item-${i}`, knowledgeItemType: "note", title: `N${i}` }));

/** A back end holding `count` items that answers pages by limit and offset. */
const pagedBackEnd = (count: number): Record<string, Answer> => ({
  get_knowledge_items: (args: Record<string, unknown>) =>
    items(count).slice(args.offset as number, (args.offset as number) + (args.limit as number)),
});

const filters = { sortOrder: "recent", filterType: "all", projectId: "" };

beforeEach(() => {
  queryClient = new QueryClient({ defaultOptions: { queries: { retry: false } } });
});
afterEach(() => queryClient.clear());

describe("the paged list", () => {
  async function loadAll(count: number) {
    answerCommands(pagedBackEnd(count));
    const { result } = render(() => useKnowledgeItems(20, 1, filters));
    await waitFor(() => expect(result.current.isSuccess).toBe(true));
    while (result.current.hasNextPage) {
      await act(() => result.current.fetchNextPage());
    }
    return result.current.data!.pages.map((page) => page.length);
  }

  it.each([
    [45, [0, 20, 40, 60], [20, 20, 5, 0]],
    [40, [0, 20, 40], [20, 20, 0]],
    [0, [0], [0]],
  ])("%i items are fetched at offsets %j", async (count, offsets, pageSizes) => {
    expect(await loadAll(count)).toEqual(pageSizes);
    expect(callsOf("get_knowledge_items")).toEqual(
      offsets.map((offset) => ({ userId: testUser.sub, limit: 20, offset, filters })),
    );
  });

  it("is keyed by limit, marker and filters under the knowledge-item group", async () => {
    answerCommands(pagedBackEnd(3));
    const { result } = render(() => useKnowledgeItems(20, 1, filters));
    await waitFor(() => expect(result.current.isSuccess).toBe(true));
    expect(
      queryClient
        .getQueryCache()
        .getAll()
        .map((query) => query.queryKey),
    ).toEqual([["knowledgeItems", "paginated", 20, 1, filters]]);
  });

  it("fails with the back end's text and logs the wrapper's own", async () => {
    const log = vi.spyOn(console, "error").mockImplementation(() => {});
    answerCommands({}, { get_knowledge_items: "Failed to find many KnowledgeItems." });
    const { result } = render(() => useKnowledgeItems(20, 1, filters));
    await waitFor(() => expect(result.current.isError).toBe(true));
    expect(result.current.error).toBe("Failed to find many KnowledgeItems.");
    expect(log).toHaveBeenCalledWith(
      "Failed to fetch knowledge items.",
      "Failed to find many KnowledgeItems.",
    );
  });
});

describe("queries without a signed-in user", () => {
  it("make no request", async () => {
    answerCommands(pagedBackEnd(3));
    const list = render(() => useKnowledgeItems(20, 1, filters), null);
    const detail = render(() => useKnowledgeItemWithFile("item-1"), null);
    // A query that would run has started fetching by the time an enabled one resolves.
    const probe = render(() => useQuery({ queryKey: ["probe"], queryFn: async () => 1 }));
    await waitFor(() => expect(probe.result.current.isSuccess).toBe(true));
    expect(list.result.current.fetchStatus).toBe("idle");
    expect(detail.result.current.fetchStatus).toBe("idle");
    expect(invoke).not.toHaveBeenCalled();
  });

  it("the item query also waits for an id", async () => {
    answerCommands({ get_knowledge_item_with_file: null });
    const { result } = render(() => useKnowledgeItemWithFile(""));
    expect(result.current.fetchStatus).toBe("idle");
    expect(invoke).not.toHaveBeenCalled();
  });
});

describe("the item with its file", () => {
  it("gives the reply unchanged, null included", async () => {
    const reply = { knowledgeItem: items(1)[0], file: null };
    answerCommands({
      get_knowledge_item_with_file: (args: { id: string }) => (args.id === "item-0" ? reply : null),
    });
    const found = render(() => useKnowledgeItemWithFile("item-0"));
    const missing = render(() => useKnowledgeItemWithFile("gone"));
    await waitFor(() => expect(found.result.current.data).toEqual(reply));
    await waitFor(() => expect(missing.result.current.isSuccess).toBe(true));
    expect(missing.result.current.data).toBeNull();
    expect(callsOf("get_knowledge_item_with_file")).toEqual([
      { userId: testUser.sub, id: "item-0" },
      { userId: testUser.sub, id: "gone" },
    ]);
  });
});

describe("mutations", () => {
  const note = { title: "N", content: "c", tags: [] };

  it.each([
    [
      "create",
      () => useCreateKnowledgeItem(),
      { knowledgeItemType: "note", formData: note },
      "create_knowledge_item",
      { request: { userId: testUser.sub, knowledgeItemType: "note", ...note } },
    ],
    [
      "update",
      () => useUpdateKnowledgeItem(),
      { id: "item-0", formData: { title: "M" } },
      "update_knowledge_item",
      { request: { userId: testUser.sub, id: "item-0", title: "M" } },
    ],
    [
      "favourite",
      () => useToggleFavourite(),
      { id: "item-0" },
      "toggle_knowledge_item_as_favourite",
      { userId: testUser.sub, id: "item-0" },
    ],
    [
      "delete",
      () => useDeleteKnowledgeItem(),
      { id: "item-0" },
      "delete_knowledge_item",
      { userId: testUser.sub, id: "item-0" },
    ],
  ] as const)(
    "%s sends its request and refetches the list and the open item",
    async (_, hook, variables, command, args) => {
      answerCommands({
        ...pagedBackEnd(3),
        get_knowledge_item_with_file: { knowledgeItem: items(1)[0], file: null },
        [command]: command === "update_knowledge_item" ? items(1)[0] : null,
      });
      const list = render(() => useKnowledgeItems(20, 1, filters));
      const detail = render(() => useKnowledgeItemWithFile("item-0"));
      await waitFor(() =>
        expect(list.result.current.isSuccess && detail.result.current.isSuccess).toBe(true),
      );
      const onSuccess = vi.fn();
      const mutation = render(() => (hook as () => ReturnType<typeof useToggleFavourite>)());
      await act(() => mutation.result.current.mutateAsync(variables as never, { onSuccess }));

      expect(callsOf(command)).toEqual([args]);
      // Each query had fetched once and fetches again.
      expect(callsOf("get_knowledge_items")).toHaveLength(2);
      expect(callsOf("get_knowledge_item_with_file")).toHaveLength(2);
      expect(onSuccess).toHaveBeenCalled();
    },
  );

  it("an invalid create sends nothing, logs the wrapper's text and reaches the caller", async () => {
    const log = vi.spyOn(console, "error").mockImplementation(() => {});
    answerCommands({ create_knowledge_item: null });
    const onError = vi.fn();
    const { result } = render(() => useCreateKnowledgeItem({ onError }));
    await act(async () => {
      await result.current
        .mutateAsync({ knowledgeItemType: "note", formData: { ...note, title: "" } })
        .catch(() => {});
    });
    expect(callsOf("create_knowledge_item")).toEqual([]);
    expect(log).toHaveBeenCalledWith("Error in creating knowledge item", expect.any(Error));
    expect(String(onError.mock.calls[0][0])).toMatch(/Invalid form data: .*Title is required/s);
  });

  it("a failed mutation keeps the back end's text and invalidates nothing", async () => {
    vi.spyOn(console, "error").mockImplementation(() => {});
    answerCommands({}, { delete_knowledge_item: "Failed to delete knowledge item." });
    const invalidate = vi.spyOn(queryClient, "invalidateQueries");
    const { result } = render(() => useDeleteKnowledgeItem());
    await act(async () => {
      await expect(result.current.mutateAsync({ id: "x" })).rejects.toBe("Failed to delete knowledge item.");
    });
    expect(invalidate).not.toHaveBeenCalled();
  });

  it("a file upload gives the new id and leaves the item queries alone", async () => {
    answerCommands({ add_file: "0190a8e2-7b3c-7def-8a12-3456789abcde" });
    const invalidate = vi.spyOn(queryClient, "invalidateQueries");
    const { result } = render(() => useAddFile());
    let id: string | undefined;
    await act(async () => {
      id = await result.current.mutateAsync({ filePath: "/tmp/a.png", originalName: "a.png" });
    });
    expect(id).toBe("0190a8e2-7b3c-7def-8a12-3456789abcde");
    expect(callsOf("add_file")).toEqual([{ request: { filePath: "/tmp/a.png", originalName: "a.png" } }]);
    expect(invalidate).not.toHaveBeenCalled();
  });
});

describe("query keys", () => {
  it.each([
    [queryKeys.knowledgeItems._def, ["knowledgeItems"]],
    [
      queryKeys.knowledgeItems.paginated(20, 1, filters).queryKey,
      ["knowledgeItems", "paginated", 20, 1, filters],
    ],
    [queryKeys.knowledgeItems.detail("i").queryKey, ["knowledgeItems", "detail", "i"]],
    [queryKeys.files.text("/p").queryKey, ["files", "text", "/p", "text"]],
    [queryKeys.files.json("/p").queryKey, ["files", "json", "/p", "json"]],
    [queryKeys.files.bytes("/p").queryKey, ["files", "bytes", "/p", "bytes"]],
    [queryKeys.users.detail("u").queryKey, ["users", "detail", "u"]],
    [queryKeys.projects.paginated(5).queryKey, ["projects", "paginated", 5]],
    [queryKeys.projects.detail("p").queryKey, ["projects", "detail", "p"]],
  ])("%j", (key, expected) => {
    expect(key).toEqual(expected);
  });
});

// The module mock is shared by every test of this file.
afterEach(() => invokeMock().mockReset());
