import type { FallbackProps } from "react-error-boundary";
import { useNavigate } from "react-router";
import { TriangleAlert } from "lucide-react";
import { Button } from "@/components/ui/button";
import { Card, CardContent } from "@/components/ui/card";

export function ErrorFallback({ error, resetErrorBoundary }: FallbackProps) {
  const navigate = useNavigate();
  return (
    <div className="flex min-h-screen items-center justify-center p-4">
      <Card className="w-full max-w-md">
        <CardContent className="flex flex-col items-center gap-4 text-center">
          <div className="flex size-16 items-center justify-center rounded-full bg-amber-500/20 text-amber-500">
            <TriangleAlert size={32} />
          </div>
          <h1 className="text-xl font-semibold">Something went wrong</h1>
          <p className="text-muted-foreground text-sm">
            We encountered an unexpected error. You can try reloading the page or going back to the home page.
          </p>
          {error ? (
            <pre className="max-h-32 w-full overflow-auto rounded-md bg-red-500/10 p-3 text-left font-mono text-xs text-red-500">
              {String(error)}
            </pre>
          ) : null}
          <div className="flex w-full flex-col gap-2 sm:flex-row sm:justify-center">
            <Button variant="outline" onClick={resetErrorBoundary}>
              Try Again
            </Button>
            <Button
              onClick={() => {
                navigate("/");
                resetErrorBoundary();
              }}
            >
              Go to Home
            </Button>
          </div>
        </CardContent>
      </Card>
    </div>
  );
}
