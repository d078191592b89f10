import { fireEvent, render, screen, waitFor } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { Toaster } from "sonner";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { canvas, exportToBlob, exportToSvg, rectangle } from "@/test/excalidraw-mock";
import { DesignEditor } from "./design-editor";

vi.mock("@excalidraw/excalidraw", () => import("@/test/excalidraw-mock"));

interface Download {
  name: string;
  blob: Blob;
}
let downloads: Download[] = [];

beforeEach(() => {
  canvas.reset();
  downloads = [];
  const blobs = new Map<string, Blob>();
  URL.createObjectURL = (blob: Blob) => {
    const url = `blob:test/${blobs.size}`;
    blobs.set(url, blob as Blob);
    return url;
  };
  URL.revokeObjectURL = () => {};
  vi.spyOn(HTMLAnchorElement.prototype, "click").mockImplementation(function (this: HTMLAnchorElement) {
    downloads.push({ name: this.download, blob: blobs.get(this.href)! });
  });
});

afterEach(() => vi.useRealTimers());

async function renderEditor(props: Parameters<typeof DesignEditor>[0] = {}) {
  render(
    <>
      <DesignEditor {...props} />
      <Toaster />
    </>,
  );
  await screen.findByTestId("excalidraw-canvas");
}

// jsdom's Blob has no text().
const textOf = (blob: Blob) =>
  new Promise<string>((resolve) => {
    const reader = new FileReader();
    reader.onload = () => resolve(reader.result as string);
    reader.readAsText(blob);
  });

const button = (name: string) => screen.getByRole("button", { name });
const timeStamp = /^design-\d{4}-\d\d-\d\dT\d\d-\d\d-\d\d-\d{3}Z/;

describe("DesignEditor", () => {
  it("hands the scene document to onSave with the export settings laid over the app state", async () => {
    const onSave = vi.fn();
    await renderEditor({ onSave });
    canvas.elements = [rectangle()];
    canvas.appState = { viewBackgroundColor: "#fff", theme: "light", exportBackground: false };
    await userEvent.click(button("Save Design"));

    expect(onSave).toHaveBeenCalledTimes(1);
    const text = onSave.mock.calls[0][0] as string;
    expect(text).not.toContain("\n");
    const scene = JSON.parse(text);
    expect(Object.keys(scene)).toEqual(["type", "version", "source", "elements", "appState", "files"]);
    expect(scene).toEqual({
      type: "excalidraw",
      version: 2,
      source: "Quillmark",
      elements: [rectangle()],
      appState: {
        viewBackgroundColor: "#fff",
        theme: "dark",
        exportBackground: true,
        exportWithDarkMode: true,
      },
      files: {},
    });
    expect(await screen.findByText("Design ready to save")).toBeInTheDocument();
  });

  it.each([
    ["an empty canvas", [], vi.fn(), "Cannot save an empty design"],
    ["no onSave", [rectangle()], undefined, "Save functionality not configured"],
  ])("refuses to save with %s", async (_, elements, onSave, message) => {
    await renderEditor({ onSave });
    canvas.elements = elements;
    await userEvent.click(button("Save Design"));
    expect(await screen.findByText(message)).toBeInTheDocument();
    expect(onSave ?? vi.fn()).not.toHaveBeenCalled();
  });

  it("starts the canvas with the given scene, without scrolling to it", async () => {
    const appState = { viewBackgroundColor: "#000", collaborators: [] };
    await renderEditor({ initialData: { elements: [rectangle()], appState, files: {} } });
    expect(canvas.props.initialData).toEqual({
      elements: [rectangle()],
      appState,
      files: {},
      scrollToContent: false,
    });
  });

  // What the canvas options do (its menu entries, the image tool) shows in the real editor:
  // the end-to-end design test looks at them.
  it("starts an empty canvas dark, its own exports dark with a background", async () => {
    await renderEditor();
    const initial = canvas.props.initialData as { elements: unknown[]; appState: Record<string, unknown> };
    expect(initial.elements).toEqual([]);
    expect(canvas.props.theme).toBe("dark");
    expect(initial.appState).toMatchObject({
      theme: "dark",
      exportWithDarkMode: true,
      exportBackground: true,
    });
  });

  it("exports a 1920 by 1080 PNG download named by the time", async () => {
    await renderEditor();
    canvas.elements = [rectangle()];
    await userEvent.click(button("PNG"));
    expect(await screen.findByText("Design exported as PNG")).toBeInTheDocument();
    const options = (exportToBlob.mock.calls as unknown as [Record<string, unknown>][])[0][0] as {
      getDimensions: (w: number, h: number) => unknown;
    };
    expect(options).toMatchObject({
      elements: [rectangle()],
      mimeType: "image/png",
      appState: { exportWithDarkMode: true, exportBackground: true, theme: "dark" },
    });
    expect(options.getDimensions(300, 200)).toEqual({ width: 1920, height: 1080 });
    expect(downloads).toHaveLength(1);
    expect(downloads[0].name).toMatch(new RegExp(`${timeStamp.source}\\.png$`));
  });

  it("exports SVG and the scene document with their types", async () => {
    vi.useFakeTimers({ toFake: ["Date"], now: new Date("2026-03-04T05:06:07.089Z") });
    await renderEditor();
    canvas.elements = [rectangle()];
    await userEvent.click(button("SVG"));
    expect(await screen.findByText("Design exported as SVG")).toBeInTheDocument();
    await userEvent.click(button("JSON"));
    expect(await screen.findByText("Design exported as Excalidraw file")).toBeInTheDocument();

    expect(exportToSvg).toHaveBeenCalledTimes(1);
    expect(downloads.map((d) => [d.name, d.blob.type])).toEqual([
      ["design-2026-03-04T05-06-07-089Z.svg", "image/svg+xml"],
      ["design-2026-03-04T05-06-07-089Z.excalidraw", "application/vnd.excalidraw+json"],
    ]);
    expect(await textOf(downloads[0].blob)).toMatch(/^<svg/);
    expect(JSON.parse(await textOf(downloads[1].blob))).toMatchObject({
      type: "excalidraw",
      source: "Quillmark",
      elements: [rectangle()],
    });
  });

  it("refuses to export an empty design and reports a failed export", async () => {
    await renderEditor();
    await userEvent.click(button("PNG"));
    expect(await screen.findByText("Cannot export an empty design")).toBeInTheDocument();

    canvas.elements = [rectangle()];
    exportToBlob.mockRejectedValueOnce(new Error("no canvas"));
    const logged = vi.spyOn(console, "error").mockImplementation(() => {});
    await userEvent.click(button("PNG"));
    expect(await screen.findByText("Failed to export design")).toBeInTheDocument();
    expect(logged).toHaveBeenCalledWith("Error exporting design:", expect.any(Error));
    expect(downloads).toEqual([]);
  });

  it("shows that exporting is not available when the editor offers no export", async () => {
    await renderEditor();
    document.getElementById("quillmark-excalidraw-export-png")!.remove();
    fireEvent.click(button("PNG"));
    expect(await screen.findByText("Export functionality not available")).toBeInTheDocument();
  });

  it("toggles view, zen and grid mode on the canvas", async () => {
    await renderEditor();
    for (const [label, prop] of [
      ["View Mode", "viewModeEnabled"],
      ["Zen Mode", "zenModeEnabled"],
      ["Grid Mode", "gridModeEnabled"],
    ]) {
      expect(canvas.props[prop]).toBe(false);
      await userEvent.click(button(label));
      expect(button(label)).toHaveAttribute("aria-pressed", "true");
      expect(canvas.props[prop]).toBe(true);
      await userEvent.click(button(label));
      await waitFor(() => expect(canvas.props[prop]).toBe(false));
    }
  });
});
