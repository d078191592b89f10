import { useRef } from "react";
import { Excalidraw, Footer, MainMenu } from "@excalidraw/excalidraw";
import type { ExcalidrawImperativeAPI, ExcalidrawInitialDataState } from "@excalidraw/excalidraw/types";
import "@excalidraw/excalidraw/index.css";
import type { DrawingScene } from "@/components/design/scene";

export interface DesignViewerProps {
  initialData: DrawingScene;
  theme?: "dark" | "light";
  showUI?: boolean;
}

/** A read-only drawing canvas. */
export default function DesignViewer({ initialData, theme = "dark", showUI = false }: DesignViewerProps) {
  // Kept for the canvas's sake; nothing drives it.
  const api = useRef<ExcalidrawImperativeAPI | null>(null);
  return (
    <Excalidraw
      excalidrawAPI={(handle) => {
        api.current = handle;
      }}
      initialData={
        {
          ...initialData,
          appState: { ...initialData.appState, theme, viewModeEnabled: true },
          scrollToContent: true,
        } as ExcalidrawInitialDataState
      }
      UIOptions={{
        canvasActions: {
          loadScene: false,
          export: false,
          saveToActiveFile: false,
          changeViewBackgroundColor: false,
          clearCanvas: false,
        },
        tools: { image: false },
        ...(showUI ? {} : { dockedSidebarBreakpoint: 0 }),
      }}
      renderTopRightUI={showUI ? undefined : () => null}
    >
      {showUI ? (
        <MainMenu>
          <MainMenu.DefaultItems.Export />
        </MainMenu>
      ) : (
        <Footer>{null}</Footer>
      )}
    </Excalidraw>
  );
}
