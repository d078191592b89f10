import type { ReactElement } from "react";
import { Trash2 } from "lucide-react";
import {
  AlertDialog,
  AlertDialogAction,
  AlertDialogCancel,
  AlertDialogContent,
  AlertDialogDescription,
  AlertDialogFooter,
  AlertDialogHeader,
  AlertDialogTitle,
  AlertDialogTrigger,
} from "@/components/ui/alert-dialog";
import { Button, buttonVariants } from "@/components/ui/button";
import { cn } from "@/lib/utils";

export interface DeleteConfirmDialogProps {
  entityName: string;
  entityTitle?: string;
  onConfirm: () => Promise<void>;
  trigger?: ReactElement;
  /** "button": a small destructive button; anything else: a row for use inside menus. */
  variant?: string;
  className?: string;
}

/** Asks before a delete; the alert dialog closes on either button or Escape, never outside. */
export function DeleteConfirmDialog({
  entityName,
  entityTitle,
  onConfirm,
  trigger,
  variant = "button",
  className,
}: DeleteConfirmDialogProps) {
  const quotedTitle = entityTitle ? `"${entityTitle}"` : undefined;
  const defaultTrigger =
    variant === "button" ? (
      <Button variant="destructive" size="sm" className={className}>
        <Trash2 /> Delete {entityName}
      </Button>
    ) : (
      <button
        type="button"
        className={cn("flex w-full cursor-default items-center gap-2 text-sm", className)}
      >
        <Trash2 className="size-4" /> Delete
      </button>
    );

  return (
    <AlertDialog>
      <AlertDialogTrigger asChild>{trigger ?? defaultTrigger}</AlertDialogTrigger>
      <AlertDialogContent>
        <AlertDialogHeader>
          <AlertDialogTitle>Delete {quotedTitle ?? entityName}</AlertDialogTitle>
          <AlertDialogDescription>
            This action cannot be undone. This will permanently delete the {entityName}
            {quotedTitle ? ` ${quotedTitle}` : ""} and remove it from your knowledge base.
          </AlertDialogDescription>
        </AlertDialogHeader>
        <AlertDialogFooter>
          <AlertDialogCancel>Cancel</AlertDialogCancel>
          <AlertDialogAction
            className={buttonVariants({ variant: "destructive" })}
            onClick={() => void onConfirm()}
          >
            Delete
          </AlertDialogAction>
        </AlertDialogFooter>
      </AlertDialogContent>
    </AlertDialog>
  );
}
