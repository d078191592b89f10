import { useEffect, useMemo, useState } from "react";
import CodeMirror, { EditorView, type Extension } from "@uiw/react-codemirror";
import { cn } from "@/lib/utils";
import { darkEditorTheme, editorFontFamily, lightEditorTheme } from "./code-editor-themes";
import { cachedLanguageSupport, loadLanguageSupport } from "./language-support";

export interface CodeEditorProps {
  value: string;
  onChange?: (value: string) => void;
  language?: string;
  readOnly?: boolean;
  fontSize?: number;
  lineNumbers?: boolean;
  className?: string;
  theme?: "dark" | "light";
}

interface Support {
  language: string | undefined;
  extension: Extension | null;
}

export function CodeEditor({
  value,
  onChange,
  language,
  readOnly = false,
  fontSize = 14,
  lineNumbers = true,
  className,
  theme = "dark",
}: CodeEditorProps) {
  // A language loaded before is ready at once; any other waits for its load below.
  const [loaded, setLoaded] = useState<Support | null>(null);
  const cached = cachedLanguageSupport(language);
  const extension =
    cached ?? (loaded !== null && loaded.language === language ? loaded.extension : undefined);
  const ready = extension !== undefined;

  useEffect(() => {
    if (cachedLanguageSupport(language)) return;
    // A load that ends after the language changed again, or after unmounting, changes nothing.
    let current = true;
    loadLanguageSupport(language).then(
      (extension) => current && setLoaded({ language, extension }),
      (error) => {
        console.error(`Failed to load language extension for ${language}:`, error);
        if (current) setLoaded({ language, extension: null });
      },
    );
    return () => {
      current = false;
    };
  }, [language]);

  const extensions = useMemo(() => [EditorView.lineWrapping, ...(extension ? [extension] : [])], [extension]);

  if (!ready) return <EditorPlaceholder theme={theme} className={className} />;

  const editable = !readOnly;
  return (
    <CodeMirror
      value={value}
      height="100%"
      theme={theme === "dark" ? darkEditorTheme : lightEditorTheme}
      extensions={extensions}
      readOnly={readOnly}
      editable={editable}
      onChange={editable && onChange ? (text) => onChange(text) : undefined}
      style={{ fontSize: `${fontSize}px`, fontFamily: editorFontFamily }}
      basicSetup={{
        lineNumbers,
        foldGutter: true,
        bracketMatching: true,
        tabSize: 2,
        crosshairCursor: false,
        highlightActiveLine: editable,
        highlightSelectionMatches: editable,
        indentOnInput: editable,
        closeBrackets: editable,
        searchKeymap: editable,
        completionKeymap: editable,
        rectangularSelection: editable,
      }}
    />
  );
}

const lineWidths = ["w-3/4", "w-1/2", "w-5/6", "w-2/3", "w-4/5"];

function EditorPlaceholder({ theme, className }: { theme: "dark" | "light"; className?: string }) {
  return (
    <div
      data-testid="code-editor-loading"
      aria-busy="true"
      className={cn(
        "flex gap-4 rounded-md border p-4",
        theme === "dark" ? "border-border" : "border-gray-200 bg-white",
        className,
      )}
    >
      <div className="flex flex-col gap-2">
        {lineWidths.map((width) => (
          <div key={width} className="h-3 w-4 rounded bg-muted" />
        ))}
      </div>
      <div className="flex flex-1 flex-col gap-2">
        {lineWidths.map((width) => (
          <div key={width} className={cn("h-3 animate-pulse rounded bg-muted", width)} />
        ))}
      </div>
    </div>
  );
}
