import { CircleAlert, CircleCheck } from "lucide-react";
import { cn } from "@/lib/utils";

export type InlineMessageType = "success" | "error" | "info";

const tints: Record<InlineMessageType, string> = {
  success: "bg-emerald-500/10 text-emerald-700 dark:text-emerald-400",
  error: "bg-destructive/10 text-destructive",
  info: "bg-blue-500/10 text-blue-700 dark:text-blue-400",
};

export function InlineMessage({
  type,
  message,
  className,
  id,
}: {
  type: InlineMessageType;
  message?: string | null;
  className?: string;
  id?: string;
}) {
  if (!message) return null;
  const Icon = type === "success" ? CircleCheck : CircleAlert;
  return (
    <div
      id={id}
      role="alert"
      className={cn("flex items-center gap-2 rounded-md px-3 py-2 text-xs", tints[type], className)}
    >
      <Icon className="size-3.5 shrink-0" aria-hidden />
      <span>{message}</span>
    </div>
  );
}
