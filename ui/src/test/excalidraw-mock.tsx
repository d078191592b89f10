import type { ReactNode } from "react";
import { vi } from "vitest";

// A stand-in for the drawing editor, which needs a real canvas: tests set the scene it
// reports and read the props it was last given. Use with
// vi.mock("@excalidraw/excalidraw", () => import("@/test/excalidraw-mock")).

export const canvas = {
  elements: [] as Record<string, unknown>[],
  appState: { viewBackgroundColor: "#121212", zoom: { value: 1 } } as Record<string, unknown>,
  files: {} as Record<string, unknown>,
  props: {} as Record<string, unknown>,
  reset() {
    this.elements = [];
    this.appState = { viewBackgroundColor: "#121212", zoom: { value: 1 } };
    this.files = {};
    this.props = {};
  },
};

export const rectangle = (id = "rect-1") => ({ id, type: "rectangle", x: 10, y: 20, width: 100, height: 50 });

export function Excalidraw(props: Record<string, unknown> & { children?: ReactNode }) {
  canvas.props = props;
  const connect = props.excalidrawAPI as ((api: unknown) => void) | undefined;
  connect?.({
    getSceneElements: () => canvas.elements,
    getAppState: () => canvas.appState,
    getFiles: () => canvas.files,
  });
  return (
    <div data-testid="excalidraw-canvas" data-view-mode={String(props.viewModeEnabled)}>
      {props.children}
    </div>
  );
}

export const Footer = ({ children }: { children?: ReactNode }) => <footer>{children}</footer>;

const item = (name: string) => () => <div>{name}</div>;

export const MainMenu = Object.assign(({ children }: { children?: ReactNode }) => <>{children}</>, {
  Separator: () => <hr />,
  DefaultItems: {
    LoadScene: item("LoadScene"),
    SaveAsImage: item("SaveAsImage"),
    Export: item("Export"),
    ClearCanvas: item("ClearCanvas"),
  },
});

export const exportToBlob = vi.fn(async () => new Blob(["png"], { type: "image/png" }));

export const exportToSvg = vi.fn(async () => {
  const svg = document.createElementNS("http://www.w3.org/2000/svg", "svg");
  svg.setAttribute("width", "100");
  return svg;
});
