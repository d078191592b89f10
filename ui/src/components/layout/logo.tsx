import type { ElementType, ReactNode } from "react";
import { cn } from "@/lib/utils";

export function Logo({
  element: Element = "div",
  primaryText = "Quill",
  secondaryText = "mark",
  className,
  asChild = false,
  children,
}: {
  element?: ElementType;
  primaryText?: string;
  secondaryText?: string;
  className?: string;
  asChild?: boolean;
  children?: ReactNode;
}) {
  const spans = (
    <>
      <span className="text-gray-300">{primaryText}</span>
      <span className="text-primary">{secondaryText}</span>
    </>
  );
  if (asChild && children) return spans;
  return <Element className={cn("font-semibold", className)}>{spans}</Element>;
}
