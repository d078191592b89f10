import { act, fireEvent, render, renderHook, screen } from "@testing-library/react";
import { useState } from "react";
import { useForm } from "react-hook-form";
import { MemoryRouter } from "react-router";
import { afterEach, describe, expect, it, vi } from "vitest";
import { cn, getInitials, truncate } from "@/lib/utils";
import { ErrorAlert } from "./error-alert";
import { Spinner } from "./spinner";
import { ThemeProvider } from "./theme-provider";
import { Form, FormControl, FormField, FormItem, FormLabel, FormMessage } from "./ui/form";
import { SidebarProvider, useSidebar } from "./ui/sidebar";
import { Input } from "./ui/input";

afterEach(() => {
  vi.useRealTimers();
  document.cookie = "sidebar_state=; max-age=0; path=/";
});

function stubSystemDark(matches: boolean) {
  const mql = { matches, addEventListener: vi.fn(), removeEventListener: vi.fn() };
  vi.spyOn(window, "matchMedia").mockReturnValue(mql as unknown as MediaQueryList);
  return mql;
}

describe("theme", () => {
  const classes = () => document.documentElement.classList;

  it.each([
    [null, "dark", "light"],
    ["light", "light", "dark"],
    ["sepia", "sepia", "dark"],
  ])("stored %s gives class %s and not %s", (stored, has, hasNot) => {
    if (stored) localStorage.setItem("vite-ui-theme", stored);
    render(<ThemeProvider defaultTheme="dark">x</ThemeProvider>);
    expect(classes()).toContain(has);
    expect(classes()).not.toContain(hasNot);
  });

  it("system follows the setting at start only", () => {
    localStorage.setItem("vite-ui-theme", "system");
    const mql = stubSystemDark(true);
    render(<ThemeProvider defaultTheme="dark">x</ThemeProvider>);
    expect(classes()).toContain("dark");
    mql.matches = false;
    expect(classes()).toContain("dark");
    expect(mql.addEventListener).not.toHaveBeenCalled();
  });
});

describe("text and class helpers", () => {
  it.each([
    ["abcdef", 3, "abc..."],
    ["abc", 3, "abc"],
    ["", 0, ""],
  ])("truncate(%j, %i) is %j", (text, max, expected) => expect(truncate(text, max)).toBe(expected));

  it.each([
    ["Ada King Lovelace", "AK"],
    ["ada", "AD"],
    ["a", "A"],
    ["", ""],
  ])("getInitials(%j) is %j", (name, expected) => expect(getInitials(name)).toBe(expected));

  it("cn keeps the later of two conflicting classes and drops false values", () => {
    expect(cn("px-2 py-1", "px-4")).toBe("py-1 px-4");
    expect(cn("a", false, null, undefined, { b: true, c: false }, ["d"])).toBe("a b d");
  });
});

describe("Spinner", () => {
  function Toggle({ initial }: { initial: boolean }) {
    const [loading, setLoading] = useState(initial);
    return (
      <>
        <button onClick={() => setLoading((v) => !v)}>toggle</button>
        <Spinner loading={loading} />
      </>
    );
  }
  const toggle = () => fireEvent.click(screen.getByText("toggle"));
  const advance = (ms: number) => act(() => void vi.advanceTimersByTime(ms));

  it("renders nothing at all without loading", () => {
    const { container } = render(<Spinner />);
    expect(container).toBeEmptyDOMElement();
  });

  it("mounted while loading shows at once, with its hidden label", () => {
    render(<Spinner loading />);
    expect(screen.getByRole("status")).toHaveTextContent("Loading...");
  });

  it("waits 500 ms before showing and then stays at least 200 ms", () => {
    vi.useFakeTimers();
    render(<Toggle initial={false} />);
    toggle();
    advance(499);
    expect(screen.queryByRole("status")).toBeNull();
    advance(1);
    expect(screen.getByRole("status")).toBeInTheDocument();
    toggle();
    advance(199);
    expect(screen.getByRole("status")).toBeInTheDocument();
    advance(1);
    expect(screen.queryByRole("status")).toBeNull();
  });

  it("never shows when loading ends before the delay", () => {
    vi.useFakeTimers();
    render(<Toggle initial={false} />);
    toggle();
    advance(300);
    toggle();
    advance(1000);
    expect(screen.queryByRole("status")).toBeNull();
  });

  it.each([
    ["sm", "h-4 w-4 border-2"],
    ["lg", "h-8 w-8 border-[3px]"],
    ["xl", "h-12 w-12 border-4"],
  ] as const)("size %s draws %s", (size, classes) => {
    render(<Spinner loading size={size} />);
    expect(screen.getByTestId("spinner-ring").className).toContain(classes);
  });
});

describe("ErrorAlert", () => {
  it("shows Error as title by default, and the message", () => {
    render(
      <MemoryRouter>
        <ErrorAlert errorMessage="It broke" />
      </MemoryRouter>,
    );
    expect(screen.getByRole("alert")).toHaveTextContent("ErrorIt broke");
    expect(screen.getByRole("button", { name: "Go Back" })).toBeInTheDocument();
  });
});

describe("sidebar state", () => {
  function State() {
    const { state } = useSidebar();
    return <span data-testid="state">{state}</span>;
  }

  it("Ctrl+B and Cmd+B toggle it, suppress the default and write the cookie", () => {
    render(
      <SidebarProvider>
        <State />
      </SidebarProvider>,
    );
    const state = () => screen.getByTestId("state").textContent;
    expect(state()).toBe("expanded");
    const ctrlB = new KeyboardEvent("keydown", { key: "b", ctrlKey: true, cancelable: true });
    act(() => void window.dispatchEvent(ctrlB));
    expect(ctrlB.defaultPrevented).toBe(true);
    expect(state()).toBe("collapsed");
    expect(document.cookie).toContain("sidebar_state=false");
    act(() => void fireEvent.keyDown(window, { key: "b", metaKey: true }));
    expect(state()).toBe("expanded");
    expect(document.cookie).toContain("sidebar_state=true");
  });

  it("starts open whatever the cookie says", () => {
    document.cookie = "sidebar_state=false; path=/";
    render(
      <SidebarProvider>
        <State />
      </SidebarProvider>,
    );
    expect(screen.getByTestId("state").textContent).toBe("expanded");
  });

  it("hooks outside their providers throw their fixed texts", () => {
    vi.spyOn(console, "error").mockImplementation(() => {});
    expect(() => renderHook(() => useSidebar())).toThrow("useSidebar must be used within a SidebarProvider.");
    function Bare() {
      const form = useForm();
      return (
        <Form {...form}>
          <FormItem>
            <FormLabel>x</FormLabel>
          </FormItem>
        </Form>
      );
    }
    expect(() => render(<Bare />)).toThrow("useFormField should be used within <FormField>");
  });
});

describe("form parts", () => {
  it("wire the label, control and message through the item id", async () => {
    function TitleForm() {
      const form = useForm({ defaultValues: { title: "" } });
      return (
        <Form {...form}>
          <FormField
            control={form.control}
            name="title"
            rules={{ required: "Title is required" }}
            render={({ field }) => (
              <FormItem>
                <FormLabel>Title</FormLabel>
                <FormControl>
                  <Input {...field} />
                </FormControl>
                <FormMessage />
              </FormItem>
            )}
          />
          <button onClick={form.handleSubmit(() => {})}>save</button>
        </Form>
      );
    }
    render(<TitleForm />);
    const input = screen.getByLabelText("Title");
    expect(input.id).toMatch(/-form-item$/);
    expect(input).toHaveAttribute("aria-invalid", "false");
    await act(async () => void fireEvent.click(screen.getByText("save")));
    expect(input).toHaveAttribute("aria-invalid", "true");
    const message = screen.getByText("Title is required");
    expect(message.id).toBe(input.id + "-message");
    expect(input.getAttribute("aria-describedby")).toBe(`${input.id}-description ${input.id}-message`);
    expect(screen.getByText("Title")).toHaveAttribute("data-error", "true");
  });
});
