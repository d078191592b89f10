import { TriangleAlert } from "lucide-react";
import { Card } from "@/components/ui/card";

/** Stands in for a page that the route's kind does not have. */
export function UnexpectedErrorCard() {
  return (
    <Card className="flex h-full min-h-[300px] flex-col items-center justify-center gap-4">
      <div className="flex size-16 items-center justify-center rounded-full bg-red-500/15">
        <TriangleAlert className="size-8 text-red-500" />
      </div>
      <h2 className="text-xl font-semibold">Unexpected Error</h2>
    </Card>
  );
}
