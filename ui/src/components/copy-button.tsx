import { useEffect, useState, type ReactNode } from "react";
import type { VariantProps } from "class-variance-authority";
import { Check, Copy } from "lucide-react";
import { Button, type buttonVariants } from "@/components/ui/button";
import { writeClipboardText } from "@/lib/shell";
import { cn } from "@/lib/utils";

export interface CopyButtonProps {
  textToCopy: string | null | undefined;
  className?: string;
  variant?: VariantProps<typeof buttonVariants>["variant"];
  size?: VariantProps<typeof buttonVariants>["size"];
  defaultIcon?: ReactNode;
  successIcon?: ReactNode;
  defaultText?: string;
  successText?: string;
  resetDelay?: number;
  disabled?: boolean;
}

/** Writes `textToCopy` to the system clipboard through the shell. */
export function CopyButton({
  textToCopy,
  className,
  variant = "outline",
  size = "default",
  defaultIcon = <Copy />,
  successIcon = <Check />,
  defaultText = "Copy",
  successText = "Copied!",
  resetDelay = 2000,
  disabled = false,
}: CopyButtonProps) {
  const [copied, setCopied] = useState(false);

  useEffect(() => {
    if (!copied) return;
    const timer = setTimeout(() => setCopied(false), resetDelay);
    return () => clearTimeout(timer);
  }, [copied, resetDelay]);

  const copy = async () => {
    try {
      // The shell refuses a missing text, as it would any other failed write.
      await writeClipboardText(textToCopy as string);
      setCopied(true);
    } catch (error) {
      console.error("Failed to copy:", error);
    }
  };

  const label = copied ? successText : defaultText;
  return (
    <Button
      type="button"
      variant={variant}
      size={size}
      className={cn("relative", className)}
      disabled={disabled || copied}
      onClick={copy}
      aria-label={label || (copied ? successText : "Copy")}
    >
      <span className="relative inline-flex size-4 items-center justify-center">
        <span
          className={cn(
            "absolute inset-0 flex items-center justify-center transition-all duration-200",
            copied ? "scale-50 opacity-0" : "scale-100 opacity-100",
          )}
        >
          {defaultIcon}
        </span>
        <span
          className={cn(
            "absolute inset-0 flex items-center justify-center transition-all duration-200",
            copied ? "scale-100 opacity-100" : "scale-50 opacity-0",
          )}
        >
          {successIcon}
        </span>
      </span>
      {label && <span>{label}</span>}
    </Button>
  );
}
