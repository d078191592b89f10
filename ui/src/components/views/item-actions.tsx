import { Download, MoreHorizontal, Pencil, Star, Trash2 } from "lucide-react";
import { CopyButton } from "@/components/copy-button";
import { Button } from "@/components/ui/button";
import {
  DropdownMenu,
  DropdownMenuContent,
  DropdownMenuItem,
  DropdownMenuSeparator,
  DropdownMenuTrigger,
} from "@/components/ui/dropdown-menu";
import { cn } from "@/lib/utils";

export interface ItemActionsProps {
  isStarred: boolean;
  contentToCopy: string | null | undefined;
  onStarToggle: () => void;
  onEdit: () => void;
  onDelete: () => void;
  onDownload: () => void;
}

/** The action bar of an item's header: star, copy, edit and the more-options menu. */
export function ItemActions({
  isStarred,
  contentToCopy,
  onStarToggle,
  onEdit,
  onDelete,
  onDownload,
}: ItemActionsProps) {
  return (
    <div className="flex shrink-0 items-center gap-2">
      <Button variant="outline" size="icon" aria-label={isStarred ? "Unstar" : "Star"} onClick={onStarToggle}>
        <Star className={cn(isStarred && "fill-yellow-400 text-yellow-400")} />
      </Button>
      <CopyButton textToCopy={contentToCopy} defaultText="" />
      <Button variant="outline" size="icon" aria-label="Edit" onClick={onEdit}>
        <Pencil />
      </Button>
      <DropdownMenu>
        <DropdownMenuTrigger asChild>
          <Button variant="ghost" size="icon" aria-label="More options">
            <MoreHorizontal />
          </Button>
        </DropdownMenuTrigger>
        <DropdownMenuContent align="end">
          <DropdownMenuItem onSelect={onDownload}>
            <Download />
            Download
          </DropdownMenuItem>
          <DropdownMenuSeparator />
          <DropdownMenuItem variant="destructive" onSelect={onDelete}>
            <Trash2 />
            Delete
          </DropdownMenuItem>
        </DropdownMenuContent>
      </DropdownMenu>
    </div>
  );
}
