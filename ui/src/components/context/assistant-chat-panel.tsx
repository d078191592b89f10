import { useCallback, useEffect, useRef, useState, type ChangeEvent, type KeyboardEvent } from "react";
import { Bot, ChevronDown, RefreshCw, Send, Sparkles, X } from "lucide-react";
import { Badge } from "@/components/ui/badge";
import { Button } from "@/components/ui/button";
import {
  DropdownMenu,
  DropdownMenuContent,
  DropdownMenuItem,
  DropdownMenuLabel,
  DropdownMenuSeparator,
  DropdownMenuTrigger,
} from "@/components/ui/dropdown-menu";
import { Textarea } from "@/components/ui/textarea";
import { Tooltip, TooltipContent, TooltipTrigger } from "@/components/ui/tooltip";
import { ChatBubble, PendingReply, type ChatMessage } from "./chat-message";
import {
  assistantModels,
  CLEARED_MESSAGE,
  openingMessages,
  openingReply,
  simulatedReply,
  type AssistantModel,
} from "./assistant-sample";

const OPENING_REPLY_MS = 2000;
const REPLY_MS = 1500;
const INPUT_MIN_PX = 60;
const INPUT_MAX_PX = 200;

/** A simulated assistant: sample messages, timed canned replies, nothing sent anywhere. */
export function AssistantChatPanel() {
  const [messages, setMessages] = useState<ChatMessage[]>(() => openingMessages(Date.now()));
  const [model, setModel] = useState<AssistantModel>(assistantModels[0]);
  const [input, setInput] = useState("");
  // The opening reply is on its way from the start.
  const [pendingReplies, setPendingReplies] = useState(1);
  const timers = useRef(new Set<ReturnType<typeof setTimeout>>());
  const nextId = useRef(0);
  const endRef = useRef<HTMLDivElement>(null);
  const inputRef = useRef<HTMLTextAreaElement>(null);

  const append = useCallback(
    (role: ChatMessage["role"], content: string) =>
      setMessages((current) => [
        ...current,
        { id: `message-${nextId.current++}`, role, content, timestamp: new Date() },
      ]),
    [],
  );

  const replyLater = useCallback(
    (content: string, delay: number) => {
      const timer = setTimeout(() => {
        timers.current.delete(timer);
        append("assistant", content);
        setPendingReplies((count) => count - 1);
      }, delay);
      timers.current.add(timer);
    },
    [append],
  );

  useEffect(() => {
    replyLater(openingReply, OPENING_REPLY_MS);
    const pending = timers.current;
    // Leaving the tab drops the replies still on their way.
    return () => {
      pending.forEach(clearTimeout);
      pending.clear();
    };
  }, [replyLater]);

  useEffect(() => {
    endRef.current?.scrollIntoView({ behavior: "smooth" });
  }, [messages]);

  const resizeInput = (element: HTMLTextAreaElement) => {
    element.style.height = "auto";
    element.style.height = `${Math.min(Math.max(element.scrollHeight, INPUT_MIN_PX), INPUT_MAX_PX)}px`;
  };

  const send = () => {
    const text = input.trim();
    if (!text) return;
    append("user", text);
    setInput("");
    if (inputRef.current) inputRef.current.style.height = "auto";
    setPendingReplies((count) => count + 1);
    replyLater(simulatedReply(text), REPLY_MS);
  };

  const onKeyDown = (event: KeyboardEvent<HTMLTextAreaElement>) => {
    if (event.key === "Enter" && !event.shiftKey) {
      event.preventDefault();
      send();
    }
  };

  const onChange = (event: ChangeEvent<HTMLTextAreaElement>) => {
    setInput(event.target.value);
    resizeInput(event.target);
  };

  const chooseModel = (chosen: AssistantModel) => {
    setModel(chosen);
    append("assistant", `Model switched to ${chosen.name}`);
  };

  const pending = pendingReplies > 0;

  return (
    <div className="flex h-full flex-col gap-3">
      <div className="flex items-center justify-between gap-2">
        <div className="flex items-center gap-2 text-sm font-semibold">
          <Bot className="size-4" />
          AI Assistant
        </div>
        <div className="flex items-center gap-1">
          <Tooltip>
            <TooltipTrigger asChild>
              <Button
                variant="ghost"
                size="icon"
                className="size-7"
                aria-label="Clear chat"
                onClick={() =>
                  setMessages([
                    {
                      id: `message-${nextId.current++}`,
                      role: "assistant",
                      content: CLEARED_MESSAGE,
                      timestamp: new Date(),
                    },
                  ])
                }
              >
                <X />
              </Button>
            </TooltipTrigger>
            <TooltipContent>Clear chat</TooltipContent>
          </Tooltip>
          <DropdownMenu>
            <DropdownMenuTrigger asChild>
              <Button variant="outline" size="sm" className="h-7 gap-1 px-2 text-xs">
                <Sparkles />
                {model.name}
                <ChevronDown />
              </Button>
            </DropdownMenuTrigger>
            <DropdownMenuContent align="end" className="w-64">
              <DropdownMenuLabel>Select AI Model</DropdownMenuLabel>
              <DropdownMenuSeparator />
              {assistantModels.map((entry) => (
                <DropdownMenuItem
                  key={entry.id}
                  onSelect={() => chooseModel(entry)}
                  className="flex-col items-start gap-0.5"
                >
                  <span className="flex items-center gap-2 font-medium">
                    {entry.name}
                    {entry.badge && (
                      <Badge variant={entry.badge === "new" ? "default" : "outline"} className="text-[10px]">
                        {entry.badge}
                      </Badge>
                    )}
                  </span>
                  <span className="text-muted-foreground text-xs">{entry.description}</span>
                </DropdownMenuItem>
              ))}
            </DropdownMenuContent>
          </DropdownMenu>
        </div>
      </div>

      <div role="log" aria-label="Chat messages" className="flex flex-1 flex-col gap-3">
        {messages.map((message) => (
          <ChatBubble key={message.id} message={message} copyable />
        ))}
        {pending && <PendingReply />}
        <div ref={endRef} />
      </div>

      <div className="flex flex-col gap-1.5">
        <div className="flex items-end gap-2">
          <Textarea
            ref={inputRef}
            rows={1}
            value={input}
            placeholder="Ask a question..."
            onChange={onChange}
            onKeyDown={onKeyDown}
            className="max-h-[200px] min-h-[60px] resize-none"
          />
          <Button size="icon" aria-label="Send message" disabled={pending || !input.trim()} onClick={send}>
            {pending ? <RefreshCw className="animate-spin" /> : <Send />}
          </Button>
        </div>
        <div className="text-muted-foreground flex items-center justify-between text-xs">
          <span className="flex items-center gap-1">
            <Sparkles className="size-3" />
            Using {model.name}
          </span>
          <span>Shift + Enter for new line</span>
        </div>
      </div>
    </div>
  );
}
