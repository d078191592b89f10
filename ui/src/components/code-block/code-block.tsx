import { useEffect, useState, type Ref } from "react";
import { Highlight, themes, type PrismTheme } from "prism-react-renderer";
import { CircleAlert } from "lucide-react";
import { Alert, AlertDescription, AlertTitle } from "@/components/ui/alert";
import { Card } from "@/components/ui/card";
import { Skeleton } from "@/components/ui/skeleton";
import { cn } from "@/lib/utils";
import { chooseLanguage, loadLanguage, loadedLanguages } from "./languages";

export interface CodeBlockProps {
  codeBlock: string;
  language?: string | null;
  theme?: PrismTheme;
  displayLineNumbers?: boolean;
  /** A text-size class. */
  fontSize?: string;
  maxLines?: number;
  className?: string;
  wrapText?: boolean;
}

type Highlighting = { language: string } | { error: string } | "loading";

// What `language` highlights with right now; "loading" while its grammar is still to come.
function highlightingNow(requested: string): Highlighting {
  const choice = chooseLanguage(requested);
  switch (choice.kind) {
    case "plain":
      return { language: "plain" };
    case "builtIn":
      return { language: choice.language };
    case "unsupported":
      return { error: `Language '${requested}' is not supported` };
    case "load":
      return loadedLanguages.has(choice.language) ? { language: choice.language } : "loading";
  }
}

export function CodeBlock({
  codeBlock,
  language,
  theme = themes.vsDark,
  displayLineNumbers = false,
  fontSize = "text-sm",
  maxLines,
  className,
  wrapText = false,
}: CodeBlockProps) {
  const requested = (language || "text").toLowerCase();
  const [failed, setFailed] = useState<{ requested: string; error: string } | null>(null);
  // Bumped when a grammar arrives, so the render below sees it in the loaded set.
  const [, setLoads] = useState(0);

  useEffect(() => {
    if (highlightingNow(requested) !== "loading") return;
    let current = true;
    loadLanguage(requested).then(
      () => current && setLoads((n) => n + 1),
      (error: unknown) => {
        console.warn(`Syntax highlighting for ${requested} could not be loaded:`, error);
        if (current) {
          setFailed({ requested, error: `Failed to load syntax highlighting for '${requested}'` });
        }
      },
    );
    return () => {
      current = false;
    };
  }, [requested]);

  const highlighting: Highlighting =
    failed?.requested === requested ? { error: failed.error } : highlightingNow(requested);

  if (highlighting === "loading") return <CodeBlockSkeleton />;

  if ("error" in highlighting) {
    return (
      <Card className={cn("gap-3 p-4", className)}>
        <Alert variant="destructive">
          <CircleAlert />
          <AlertTitle>Syntax Highlighting Unavailable</AlertTitle>
          <AlertDescription>{highlighting.error}. Displaying as plain text.</AlertDescription>
        </Alert>
        <pre className={cn("font-mono whitespace-pre-wrap break-words", fontSize)}>{codeBlock}</pre>
      </Card>
    );
  }

  return (
    <Highlight theme={theme} code={codeBlock.trim()} language={highlighting.language}>
      {({ className: prismClass, style, tokens, getLineProps, getTokenProps }) => {
        const shown = maxLines !== undefined ? tokens.slice(0, maxLines) : tokens;
        const hidden = tokens.length - shown.length;
        return (
          <div
            data-testid="code-block"
            className={cn(prismClass, "m-0 overflow-x-auto p-0 font-mono", fontSize, className)}
            style={{ ...style, background: "transparent", margin: 0, padding: 0 }}
          >
            {shown.map((line, index) => {
              const { className: lineClass, ...lineProps } = getLineProps({ line });
              return (
                <div key={index} {...lineProps} className={cn(lineClass, "flex")}>
                  {displayLineNumbers && <span className={lineNumberClass}>{index + 1}</span>}
                  <span className={wrapText ? "break-all whitespace-pre-wrap" : "whitespace-pre"}>
                    {line.map((token, key) => (
                      <span key={key} {...getTokenProps({ token })} />
                    ))}
                  </span>
                </div>
              );
            })}
            {hidden > 0 && <div className="pt-1 opacity-60">... {hidden} more lines</div>}
          </div>
        );
      }}
    </Highlight>
  );
}

const lineNumberClass = "min-w-[3em] shrink-0 pr-4 text-right opacity-50 select-none";

/**
 * The code as CodeBlock lays it out, in plain text: the same lines at the same size, for a
 * block that is highlighted later.
 */
export function CodeBlockOutline({
  codeBlock,
  displayLineNumbers = false,
  fontSize = "text-sm",
  ref,
}: Pick<CodeBlockProps, "codeBlock" | "displayLineNumbers" | "fontSize"> & { ref?: Ref<HTMLDivElement> }) {
  const { plain } = themes.vsDark;
  return (
    <div
      ref={ref}
      className={cn("m-0 overflow-x-auto p-0 font-mono", fontSize)}
      style={{ ...plain, background: "transparent", margin: 0, padding: 0 }}
    >
      {codeBlock
        .trim()
        .split(/\r\n|\r|\n/)
        .map((line, index) => (
          <div key={index} className="token-line flex" style={plain}>
            {displayLineNumbers && <span className={lineNumberClass}>{index + 1}</span>}
            {/* An empty line keeps its height as the highlighter's does. */}
            <span className="whitespace-pre">
              {line || <span style={{ display: "inline-block" }}>{"\n"}</span>}
            </span>
          </div>
        ))}
    </div>
  );
}

function CodeBlockSkeleton() {
  const widths = ["w-3/4", "w-1/2", "w-5/6", "w-2/3", "w-1/3", "w-3/5", "w-1/4"];
  return (
    <Card data-testid="code-block-loading" className="gap-2 p-4">
      <div className="flex items-center gap-2">
        <Skeleton className="h-4 w-4 rounded-full" />
        <Skeleton className="h-4 w-24" />
      </div>
      {widths.map((width) => (
        <Skeleton key={width} className={cn("h-3", width)} />
      ))}
    </Card>
  );
}
