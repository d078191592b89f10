import type { ComponentProps } from "react";
import { useSpinDelay } from "spin-delay";
import { cva, type VariantProps } from "class-variance-authority";
import { cn } from "@/lib/utils";

const ringVariants = cva("animate-spin rounded-full border-t-transparent", {
  variants: {
    size: {
      sm: "h-4 w-4 border-2",
      md: "h-6 w-6 border-2",
      lg: "h-8 w-8 border-[3px]",
      xl: "h-12 w-12 border-4",
    },
    variant: {
      default: "border-primary",
      secondary: "border-secondary",
      destructive: "border-destructive",
      muted: "border-muted-foreground",
    },
  },
  defaultVariants: { size: "md", variant: "default" },
});

export type SpinnerProps = ComponentProps<"div"> &
  VariantProps<typeof ringVariants> & {
    loading?: boolean;
    label?: string;
    delay?: number;
    minDuration?: number;
    fullScreen?: boolean;
  };

export function Spinner({
  loading = false,
  size,
  variant,
  label = "Loading...",
  delay = 500,
  minDuration = 200,
  fullScreen = false,
  className,
  ...props
}: SpinnerProps) {
  const show = useSpinDelay(loading, { delay, minDuration });
  if (!show) return null;
  return (
    <div
      role="status"
      className={cn(
        "flex h-full w-full items-center justify-center gap-2",
        fullScreen && "min-h-screen",
        className,
      )}
      {...props}
    >
      <div data-testid="spinner-ring" className={ringVariants({ size, variant })} />
      <span className="sr-only">{label}</span>
    </div>
  );
}
