// Hidden buttons of the drawing editor through which a toolbar outside it triggers its
// actions; kept apart so the toolbar does not pull in the editor itself.
export const editorActionIds = {
  save: "quillmark-excalidraw-save",
  exportPng: "quillmark-excalidraw-export-png",
  exportSvg: "quillmark-excalidraw-export-svg",
  exportExcalidraw: "quillmark-excalidraw-export-excalidraw",
} as const;
