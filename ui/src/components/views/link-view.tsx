import { ExternalLink, Link as LinkIcon } from "lucide-react";
import { CopyButton } from "@/components/copy-button";
import { Button } from "@/components/ui/button";
import { Card, CardContent } from "@/components/ui/card";
import { openExternal } from "@/lib/shell";
import type { KnowledgeItemWithFile } from "@/models/knowledge-item";
import { ItemView } from "./item-view";

export function LinkView({ item }: { item: KnowledgeItemWithFile }) {
  const { title, url } = item.knowledgeItem;
  const open = () => {
    openExternal(url ?? "").catch((error: unknown) => console.error("Failed to open external link:", error));
  };
  return (
    <div className="flex flex-col">
      <ItemView item={item} />
      <Card className="max-h-[400px] overflow-auto">
        <CardContent className="flex flex-col items-center gap-4 text-center">
          <div className="flex size-14 items-center justify-center rounded-full bg-sky-500/20 text-sky-400">
            <LinkIcon className="size-6" />
          </div>
          <h2 className="max-w-full text-lg font-semibold wrap-anywhere">{title || "External Link"}</h2>
          <p className="text-muted-foreground max-w-full text-sm break-all">{url}</p>
          <div className="flex flex-wrap justify-center gap-2">
            <Button onClick={open}>
              <ExternalLink />
              Open Link
            </Button>
            <CopyButton textToCopy={url} defaultText="Copy URL" successText="Copied!" />
          </div>
        </CardContent>
      </Card>
    </div>
  );
}
