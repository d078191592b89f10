import { useState } from "react";
import { ArrowLeft, ChevronRight, MessageSquare, RotateCcw, Search, Trash2 } from "lucide-react";
import { Badge } from "@/components/ui/badge";
import { Button } from "@/components/ui/button";
import { Input } from "@/components/ui/input";
import { Tabs, TabsContent, TabsList, TabsTrigger } from "@/components/ui/tabs";
import { Tooltip, TooltipContent, TooltipTrigger } from "@/components/ui/tooltip";
import { formatRelativeTime } from "@/lib/relative-time";
import { ChatBubble } from "./chat-message";
import { sampleHistory, type Conversation, type PastSearch } from "./history-sample";

type HistoryTab = "chats" | "searches";

const contains = (text: string, query: string) => text.toLowerCase().includes(query.toLowerCase());

function EmptyList({ children }: { children: string }) {
  return <p className="text-muted-foreground py-6 text-center text-sm">{children}</p>;
}

function ConversationEntry({ conversation, onOpen }: { conversation: Conversation; onOpen: () => void }) {
  return (
    <button
      type="button"
      onClick={onOpen}
      className="group hover:bg-accent flex w-full flex-col gap-1 rounded-lg border p-3 text-left"
    >
      <span className="flex w-full items-center gap-2">
        <span className="flex-1 truncate text-sm font-medium">{conversation.title}</span>
        <span className="text-muted-foreground text-xs">{formatRelativeTime(conversation.timestamp)}</span>
        <ChevronRight className="size-4 opacity-0 transition-opacity group-hover:opacity-100" />
      </span>
      <span className="text-muted-foreground line-clamp-2 text-xs">{conversation.summary}</span>
      <span className="flex items-center gap-2 text-xs">
        <Badge variant="secondary">{conversation.model}</Badge>
        <span className="text-muted-foreground">{conversation.messages.length} messages</span>
      </span>
    </button>
  );
}

function ConversationView({ conversation, onBack }: { conversation: Conversation; onBack: () => void }) {
  return (
    <div className="flex flex-col gap-3">
      <div className="flex items-center gap-2">
        <Button variant="ghost" size="sm" onClick={onBack}>
          <ArrowLeft />
          Back
        </Button>
        <div className="min-w-0 flex-1">
          <h3 className="truncate text-sm font-semibold">{conversation.title}</h3>
          <div className="text-muted-foreground flex items-center gap-2 text-xs">
            <Badge variant="secondary">{conversation.model}</Badge>
            {conversation.timestamp.toLocaleDateString()}
          </div>
        </div>
        <Tooltip>
          <TooltipTrigger asChild>
            <Button variant="ghost" size="icon" className="size-7" aria-label="Delete conversation">
              <Trash2 />
            </Button>
          </TooltipTrigger>
          <TooltipContent>Delete conversation</TooltipContent>
        </Tooltip>
      </div>
      <div className="flex flex-col gap-3">
        {conversation.messages.map((message) => (
          <ChatBubble key={message.id} message={message} assistantIcon={MessageSquare} />
        ))}
      </div>
    </div>
  );
}

function SearchEntry({ search }: { search: PastSearch }) {
  return (
    <div className="group hover:bg-accent flex flex-col gap-1 rounded-lg border p-3">
      <div className="flex items-center gap-2">
        <Search className="text-muted-foreground size-3.5" />
        <span className="flex-1 truncate text-sm font-medium">{search.query}</span>
        <span className="text-muted-foreground text-xs">{formatRelativeTime(search.timestamp)}</span>
      </div>
      <div className="flex items-center gap-2 text-xs">
        <Badge variant="outline">{search.project}</Badge>
        <span className="text-muted-foreground flex-1">{search.resultCount} results</span>
        <Button
          variant="ghost"
          size="sm"
          className="h-6 px-2 text-xs opacity-0 transition-opacity group-hover:opacity-100 focus-visible:opacity-100"
        >
          <RotateCcw />
          Search again
        </Button>
      </div>
    </div>
  );
}

/** Sample chat and search history; one search field filters whichever list is showing. */
export function HistoryPanel() {
  const [{ conversations, searches }] = useState(() => sampleHistory(Date.now()));
  const [tab, setTab] = useState<HistoryTab>("chats");
  const [query, setQuery] = useState("");
  const [opened, setOpened] = useState<Conversation | null>(null);

  if (opened) return <ConversationView conversation={opened} onBack={() => setOpened(null)} />;

  const shownConversations = conversations.filter(
    (conversation) => contains(conversation.title, query) || contains(conversation.summary, query),
  );
  const shownSearches = searches.filter((search) => contains(search.query, query));
  const filtering = query !== "";

  return (
    <Tabs value={tab} onValueChange={(value) => setTab(value as HistoryTab)} className="gap-3">
      <TabsList className="w-full">
        <TabsTrigger value="chats">
          <MessageSquare />
          AI Chats
        </TabsTrigger>
        <TabsTrigger value="searches">
          <Search />
          Searches
        </TabsTrigger>
      </TabsList>
      <Input
        value={query}
        onChange={(event) => setQuery(event.target.value)}
        placeholder={`Search ${tab === "chats" ? "conversations" : "queries"}...`}
      />
      <TabsContent value="chats" className="flex flex-col gap-2">
        {shownConversations.length === 0 ? (
          <EmptyList>{filtering ? "No matching conversations found" : "No conversations yet"}</EmptyList>
        ) : (
          shownConversations.map((conversation) => (
            <ConversationEntry
              key={conversation.id}
              conversation={conversation}
              onOpen={() => setOpened(conversation)}
            />
          ))
        )}
      </TabsContent>
      <TabsContent value="searches" className="flex flex-col gap-2">
        {shownSearches.length === 0 ? (
          <EmptyList>{filtering ? "No matching searches found" : "No search history yet"}</EmptyList>
        ) : (
          shownSearches.map((search) => <SearchEntry key={search.id} search={search} />)
        )}
      </TabsContent>
    </Tabs>
  );
}
