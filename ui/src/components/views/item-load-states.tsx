import type { ReactNode } from "react";
import { CircleAlert } from "lucide-react";
import { useSpinDelay } from "spin-delay";
import { Card, CardContent } from "@/components/ui/card";
import { Skeleton } from "@/components/ui/skeleton";

export interface DelayedLoadingProps {
  loading: boolean;
  delay?: number;
  minDuration?: number;
  fallback?: ReactNode;
  children: ReactNode;
}

/**
 * Shows its children during a loading phase as spin-delay decides: at once when mounted
 * already loading, else after `delay`, and then for at least `minDuration`.
 */
export function DelayedLoading({
  loading,
  delay = 200,
  minDuration = 200,
  fallback = null,
  children,
}: DelayedLoadingProps) {
  const show = useSpinDelay(loading, { delay, minDuration });
  return <>{show ? children : fallback}</>;
}

export function ItemLoadingSkeleton() {
  return (
    <div data-testid="item-loading-skeleton" className="flex flex-col gap-4" aria-busy="true">
      <div className="flex items-center justify-between gap-4">
        <div className="flex items-center gap-3">
          <Skeleton className="size-9" />
          <div className="flex flex-col gap-2">
            <Skeleton className="h-6 w-64" />
            <Skeleton className="h-4 w-40" />
          </div>
        </div>
        <div className="flex gap-2">
          <Skeleton className="size-9" />
          <Skeleton className="size-9" />
          <Skeleton className="size-9" />
        </div>
      </div>
      <Skeleton className="h-[75vh] w-full" />
    </div>
  );
}

export function ItemLoadErrorCard() {
  return (
    <Card className="mx-auto max-w-lg">
      <CardContent className="flex flex-col items-center gap-3 text-center">
        <CircleAlert className="size-10 text-red-500" />
        <h2 className="text-lg font-semibold">Error Loading Knowledge Item</h2>
      </CardContent>
    </Card>
  );
}

/** The card of a stored file that could not be read or shown, with where the data came from. */
export function FileErrorCard({
  title,
  message,
  filePath,
}: {
  title: string;
  message?: string;
  filePath?: string | null;
}) {
  return (
    <Card>
      <CardContent className="flex flex-col items-center gap-3 text-center">
        <CircleAlert className="size-10 text-red-500" />
        <h2 className="text-lg font-semibold">{title}</h2>
        {message && <p className="text-muted-foreground text-sm">{message}</p>}
        <p className="text-muted-foreground text-sm">Data source: {filePath ? "File" : "Content"}</p>
        {filePath && (
          <code className="bg-muted rounded px-2 py-1 font-mono text-xs break-all">{filePath}</code>
        )}
      </CardContent>
    </Card>
  );
}
