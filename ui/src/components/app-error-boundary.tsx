import type { ErrorInfo, ReactNode } from "react";
import { ErrorBoundary } from "react-error-boundary";
import { toast } from "sonner";
import { ErrorFallback } from "./error-fallback";

function handleError(error: unknown, info: ErrorInfo) {
  console.error("Caught an error:", error, info);
  toast.error("An unexpected error occurred", {
    description: "Our team has been notified and we're working on a fix.",
  });
}

export function AppErrorBoundary({ children }: { children: ReactNode }) {
  return (
    <ErrorBoundary FallbackComponent={ErrorFallback} onError={handleError} onReset={() => {}}>
      {children}
    </ErrorBoundary>
  );
}
