import { useEffect, useRef, useState } from "react";
import { Bot, Check, Copy, type LucideIcon } from "lucide-react";
import { Avatar, AvatarFallback } from "@/components/ui/avatar";
import { Button } from "@/components/ui/button";
import { formatClockTime } from "@/lib/relative-time";
import { cn } from "@/lib/utils";

export interface ChatMessage {
  id: string;
  role: "user" | "assistant";
  content: string;
  timestamp: Date;
}

const COPIED_MS = 2000;

function CopyMessageButton({ text }: { text: string }) {
  const [copied, setCopied] = useState(false);
  const timer = useRef<ReturnType<typeof setTimeout>>(undefined);
  useEffect(() => () => clearTimeout(timer.current), []);

  const copy = async () => {
    try {
      // The page's own clipboard: a chat line needs no shell permission.
      await navigator.clipboard.writeText(text);
      setCopied(true);
      clearTimeout(timer.current);
      timer.current = setTimeout(() => setCopied(false), COPIED_MS);
    } catch (error) {
      console.error("Failed to copy:", error);
    }
  };

  return (
    <Button
      variant="ghost"
      size="icon"
      aria-label="Copy message"
      title="Copy message"
      className="size-6 opacity-0 transition-opacity group-hover:opacity-100 focus-visible:opacity-100"
      onClick={() => void copy()}
    >
      {copied ? (
        <Check data-testid="copied" className="size-3 text-green-500" />
      ) : (
        <Copy className="size-3" />
      )}
    </Button>
  );
}

/** One chat line: the assistant's at the left on a muted bubble, the user's at the right. */
export function ChatBubble({
  message,
  assistantIcon: AssistantIcon = Bot,
  copyable = false,
}: {
  message: ChatMessage;
  assistantIcon?: LucideIcon;
  copyable?: boolean;
}) {
  const fromUser = message.role === "user";
  return (
    <div
      data-testid="chat-message"
      data-role={message.role}
      className={cn("group flex gap-2", fromUser && "flex-row-reverse")}
    >
      <Avatar className="size-7">
        <AvatarFallback className={cn("text-[10px]", fromUser && "bg-primary text-primary-foreground")}>
          {fromUser ? "You" : <AssistantIcon className="size-4" />}
        </AvatarFallback>
      </Avatar>
      <div
        className={cn(
          "max-w-[80%] rounded-lg px-3 py-2 text-sm",
          fromUser ? "bg-primary text-primary-foreground" : "bg-muted",
        )}
      >
        <p className="break-words whitespace-pre-wrap">{message.content}</p>
        <div className="mt-1 flex items-center justify-end gap-1">
          <time className="text-[10px] opacity-70">{formatClockTime(message.timestamp)}</time>
          {copyable && !fromUser && <CopyMessageButton text={message.content} />}
        </div>
      </div>
    </div>
  );
}

/** Three bouncing dots beside the assistant's avatar while a reply is on its way. */
export function PendingReply() {
  return (
    <div data-testid="pending-reply" className="flex gap-2">
      <Avatar className="size-7">
        <AvatarFallback>
          <Bot className="size-4" />
        </AvatarFallback>
      </Avatar>
      <div className="bg-muted flex items-center gap-1 rounded-lg px-3 py-2">
        {[0, 150, 300].map((delay) => (
          <span
            key={delay}
            className="bg-muted-foreground size-1.5 animate-bounce rounded-full"
            style={{ animationDelay: `${delay}ms` }}
          />
        ))}
      </div>
    </div>
  );
}
