import { useRef, useState } from "react";
import { Excalidraw, MainMenu, exportToBlob, exportToSvg } from "@excalidraw/excalidraw";
import type {
  AppState,
  BinaryFiles,
  ExcalidrawImperativeAPI,
  ExcalidrawInitialDataState,
} from "@excalidraw/excalidraw/types";
import type { OrderedExcalidrawElement } from "@excalidraw/excalidraw/element/types";
import { toast } from "sonner";
import { Spinner } from "@/components/spinner";
import { exportFileName } from "./design-files";
import { editorActionIds } from "./editor-action-ids";
import { offerDownload } from "./offer-download";
import { exportSettings, sceneDocumentText, type DrawingScene } from "./scene";

const PNG_SIZE = { width: 1920, height: 1080 };

export interface ExcalidrawEditorProps {
  initialData?: DrawingScene | null;
  viewModeEnabled?: boolean;
  zenModeEnabled?: boolean;
  gridModeEnabled?: boolean;
  theme?: "dark" | "light";
  onSave?: (sceneText: string) => void;
  onChange?: (elements: readonly OrderedExcalidrawElement[], appState: AppState, files: BinaryFiles) => void;
}

type ExportKind = "png" | "svg" | "excalidraw";

export function ExcalidrawEditor({
  initialData,
  viewModeEnabled = false,
  zenModeEnabled = false,
  gridModeEnabled = false,
  theme = "dark",
  onSave,
  onChange,
}: ExcalidrawEditorProps) {
  const api = useRef<ExcalidrawImperativeAPI | null>(null);
  const [preparing, setPreparing] = useState(false);

  // The canvas reads its scene once, when it mounts.
  const [initialScene] = useState(
    () =>
      ({
        elements: initialData?.elements ?? [],
        files: initialData?.files ?? {},
        appState: initialData?.appState ?? { ...exportSettings, theme },
        scrollToContent: false,
      }) as ExcalidrawInitialDataState,
  );

  const currentScene = () => {
    const editor = api.current;
    if (!editor) return null;
    return {
      elements: editor.getSceneElements(),
      appState: editor.getAppState(),
      files: editor.getFiles(),
    };
  };

  const save = () => {
    const scene = currentScene();
    if (!scene) return;
    if (scene.elements.length === 0) {
      toast.error("Cannot save an empty design");
      return;
    }
    if (!onSave) {
      toast.error("Save functionality not configured");
      return;
    }
    setPreparing(true);
    try {
      onSave(sceneDocumentText(scene.elements, scene.appState, scene.files));
      toast.success("Design ready to save");
    } catch (error) {
      console.error("Error preparing design data:", error);
      toast.error("Failed to prepare design data");
    } finally {
      setPreparing(false);
    }
  };

  const exportAs = async (kind: ExportKind) => {
    const scene = currentScene();
    if (!scene) return;
    if (scene.elements.length === 0) {
      toast.error("Cannot export an empty design");
      return;
    }
    const appState = { ...scene.appState, ...exportSettings };
    try {
      if (kind === "png") {
        const blob = await exportToBlob({
          elements: scene.elements,
          appState,
          files: scene.files,
          mimeType: "image/png",
          getDimensions: () => PNG_SIZE,
        });
        offerDownload(blob, exportFileName("png"));
        toast.success("Design exported as PNG");
      } else if (kind === "svg") {
        const svg = await exportToSvg({ elements: scene.elements, appState, files: scene.files });
        const text = new XMLSerializer().serializeToString(svg);
        offerDownload(new Blob([text], { type: "image/svg+xml" }), exportFileName("svg"));
        toast.success("Design exported as SVG");
      } else {
        const text = sceneDocumentText(scene.elements, scene.appState, scene.files);
        offerDownload(
          new Blob([text], { type: "application/vnd.excalidraw+json" }),
          exportFileName("excalidraw"),
        );
        toast.success("Design exported as Excalidraw file");
      }
    } catch (error) {
      console.error("Error exporting design:", error);
      toast.error("Failed to export design");
    }
  };

  return (
    <div className="relative h-full w-full" data-testid="excalidraw-editor">
      <Excalidraw
        excalidrawAPI={(editor) => (api.current = editor)}
        initialData={initialScene}
        viewModeEnabled={viewModeEnabled}
        zenModeEnabled={zenModeEnabled}
        gridModeEnabled={gridModeEnabled}
        theme={theme}
        onChange={onChange}
        UIOptions={{
          canvasActions: {
            loadScene: true,
            export: { saveFileToDisk: true },
            saveToActiveFile: true,
            changeViewBackgroundColor: false,
          },
          tools: { image: true },
        }}
      >
        <MainMenu>
          <MainMenu.DefaultItems.LoadScene />
          <MainMenu.DefaultItems.SaveAsImage />
          <MainMenu.DefaultItems.Export />
          <MainMenu.Separator />
          <MainMenu.DefaultItems.ClearCanvas />
        </MainMenu>
      </Excalidraw>
      <button type="button" hidden id={editorActionIds.save} onClick={save} />
      <button type="button" hidden id={editorActionIds.exportPng} onClick={() => void exportAs("png")} />
      <button type="button" hidden id={editorActionIds.exportSvg} onClick={() => void exportAs("svg")} />
      <button
        type="button"
        hidden
        id={editorActionIds.exportExcalidraw}
        onClick={() => void exportAs("excalidraw")}
      />
      {preparing && (
        <div className="absolute inset-0 z-50 flex flex-col items-center justify-center gap-3 bg-black/60">
          <Spinner loading delay={0} />
          <p className="text-sm text-white">Preparing design...</p>
        </div>
      )}
    </div>
  );
}
