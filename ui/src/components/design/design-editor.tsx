import { lazy, Suspense, useState } from "react";
import { Download, FileDown, Menu, Save } from "lucide-react";
import { toast } from "sonner";
import { Spinner } from "@/components/spinner";
import { Button } from "@/components/ui/button";
import {
  DropdownMenu,
  DropdownMenuContent,
  DropdownMenuItem,
  DropdownMenuTrigger,
} from "@/components/ui/dropdown-menu";
import { editorActionIds } from "./editor-action-ids";
import type { ExcalidrawEditorProps } from "./excalidraw-editor";

// The editor is large; it loads when a drawing is first shown.
const ExcalidrawEditor = lazy(() =>
  import("./excalidraw-editor").then((module) => ({ default: module.ExcalidrawEditor })),
);

export type DesignEditorProps = Pick<ExcalidrawEditorProps, "initialData" | "onSave" | "onChange"> & {
  initialViewMode?: boolean;
  initialZenMode?: boolean;
  initialGridMode?: boolean;
};

// The toolbar's export buttons and the narrow screen's menu entries for them.
const exports = [
  {
    label: "PNG",
    title: "Export as PNG",
    menuLabel: "Export to PNG",
    icon: Download,
    id: editorActionIds.exportPng,
  },
  {
    label: "SVG",
    title: "Export as SVG",
    menuLabel: "Export to SVG",
    icon: Download,
    id: editorActionIds.exportSvg,
  },
  {
    label: "JSON",
    title: "Export as JSON",
    menuLabel: "Export as Excalidraw",
    icon: FileDown,
    id: editorActionIds.exportExcalidraw,
  },
];

function clickEditorButton(id: string): boolean {
  const button = document.getElementById(id);
  if (!button) return false;
  button.click();
  return true;
}

function runExport(id: string) {
  if (!clickEditorButton(id)) toast.error("Export functionality not available");
}

export function DesignEditor({
  initialViewMode = false,
  initialZenMode = false,
  initialGridMode = false,
  ...editorProps
}: DesignEditorProps) {
  const [viewMode, setViewMode] = useState(initialViewMode);
  const [zenMode, setZenMode] = useState(initialZenMode);
  const [gridMode, setGridMode] = useState(initialGridMode);

  const toggles = [
    { label: "View Mode", menuLabel: "View mode", on: viewMode, set: setViewMode },
    { label: "Zen Mode", menuLabel: "Zen mode", on: zenMode, set: setZenMode },
    { label: "Grid Mode", menuLabel: "Grid mode", on: gridMode, set: setGridMode },
  ].map(({ set, ...toggle }) => ({ ...toggle, toggle: () => set((on) => !on) }));

  return (
    <div className="flex h-full min-h-0 flex-col">
      <div className="flex items-center gap-2 border-b bg-zinc-950 px-3 py-2">
        {/* One row: in a narrow page the buttons scroll sideways rather than wrap over the canvas. */}
        <div className="hidden min-w-0 items-center gap-2 overflow-x-auto [scrollbar-width:thin] md:flex [&>*]:shrink-0">
          {exports.map(({ label, title, icon: Icon, id }) => (
            <Button key={id} variant="outline" size="sm" title={title} onClick={() => runExport(id)}>
              <Icon /> {label}
            </Button>
          ))}
          {toggles.map(({ label, on, toggle }) => (
            <Button
              key={label}
              variant={on ? "default" : "outline"}
              size="sm"
              aria-pressed={on}
              onClick={toggle}
            >
              {label}
            </Button>
          ))}
        </div>
        <div className="md:hidden">
          <DropdownMenu>
            <DropdownMenuTrigger asChild>
              <Button variant="outline" size="icon" aria-label="Design menu">
                <Menu />
              </Button>
            </DropdownMenuTrigger>
            <DropdownMenuContent align="end">
              {exports.map(({ menuLabel, id }) => (
                <DropdownMenuItem key={id} onSelect={() => runExport(id)}>
                  {menuLabel}
                </DropdownMenuItem>
              ))}
              {toggles.map(({ menuLabel, toggle }) => (
                <DropdownMenuItem key={menuLabel} onSelect={toggle}>
                  {menuLabel}
                </DropdownMenuItem>
              ))}
            </DropdownMenuContent>
          </DropdownMenu>
        </div>
        <Button
          size="sm"
          className="ml-auto shrink-0"
          onClick={() => clickEditorButton(editorActionIds.save)}
        >
          <Save /> Save Design
        </Button>
      </div>
      <div className="min-h-0 flex-1">
        <Suspense fallback={<Spinner loading delay={0} />}>
          <ExcalidrawEditor
            {...editorProps}
            viewModeEnabled={viewMode}
            zenModeEnabled={zenMode}
            gridModeEnabled={gridMode}
            theme="dark"
          />
        </Suspense>
      </div>
    </div>
  );
}
