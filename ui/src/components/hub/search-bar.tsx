import { Clock, Search, Sparkles, X } from "lucide-react";
import { useRef, useState, type KeyboardEvent } from "react";
import { Badge } from "@/components/ui/badge";
import { Button } from "@/components/ui/button";
import { Input } from "@/components/ui/input";
import { Tooltip, TooltipContent, TooltipTrigger } from "@/components/ui/tooltip";
import { cn } from "@/lib/utils";
import { clearRecentSearches, readRecentSearches, recordRecentSearch } from "./recent-searches";

export type SidebarMode = "browse" | "search";

export interface SearchBarProps {
  className?: string;
  placeholder?: string;
  searchQuery: string;
  onSearchQueryChange: (query: string) => void;
  mode: SidebarMode;
  onModeChange: (mode: SidebarMode) => void;
  onSearch?: (query: string, aiSearch: boolean) => void;
  showRecentSearches?: boolean;
}

const aiGradient = "bg-gradient-to-r from-cyan-500 to-blue-600";

export function SearchBar({
  className,
  placeholder = "Search...",
  searchQuery,
  onSearchQueryChange,
  mode,
  onModeChange,
  onSearch,
  showRecentSearches = false,
}: SearchBarProps) {
  const inputRef = useRef<HTMLInputElement>(null);
  const [aiSearch, setAiSearch] = useState(false);
  const [focused, setFocused] = useState(false);
  const [recentSearches, setRecentSearches] = useState(readRecentSearches);

  const changeQuery = (query: string) => {
    onSearchQueryChange(query);
    if (query !== "" && mode === "browse") onModeChange("search");
  };

  const backToBrowse = () => {
    onSearchQueryChange("");
    onModeChange("browse");
  };

  const onKeyDown = (event: KeyboardEvent<HTMLInputElement>) => {
    if (event.key === "Enter") {
      const query = searchQuery.trim();
      if (query === "") return;
      setRecentSearches((searches) => recordRecentSearch(searches, query));
      onSearch?.(searchQuery, aiSearch);
    } else if (event.key === "Escape") {
      backToBrowse();
      inputRef.current?.blur();
    }
  };

  const toggleAiSearch = () => {
    setAiSearch((on) => !on);
    if (!aiSearch) inputRef.current?.focus();
  };

  const showRecent = focused && showRecentSearches && recentSearches.length > 0 && searchQuery === "";
  const aiLabel = aiSearch ? "Disable AI search" : "Enable AI search";

  return (
    <div className={cn("relative flex flex-col gap-2", className)}>
      <div className="flex items-center gap-2">
        <div className="relative flex-1">
          <Search className="text-muted-foreground pointer-events-none absolute top-1/2 left-2.5 size-4 -translate-y-1/2" />
          <Input
            ref={inputRef}
            type="text"
            aria-label="Search"
            value={searchQuery}
            placeholder={aiSearch ? "Ask anything..." : placeholder}
            className={cn("pr-8 pl-8", aiSearch && "bg-gradient-to-r from-cyan-500/10 to-blue-600/10")}
            onChange={(event) => changeQuery(event.target.value)}
            onKeyDown={onKeyDown}
            onFocus={() => setFocused(true)}
            onBlur={() => setFocused(false)}
          />
          {searchQuery !== "" && (
            <Button
              type="button"
              variant="ghost"
              size="icon"
              aria-label="Clear search"
              className="absolute top-1/2 right-1 size-6 -translate-y-1/2"
              onClick={() => {
                backToBrowse();
                inputRef.current?.focus();
              }}
            >
              <X />
            </Button>
          )}
        </div>
        <Tooltip>
          <TooltipTrigger asChild>
            <Button
              type="button"
              variant={aiSearch ? "default" : "outline"}
              size="icon"
              aria-label={aiLabel}
              aria-pressed={aiSearch}
              className={cn(aiSearch && cn(aiGradient, "text-white"))}
              onClick={toggleAiSearch}
            >
              <Sparkles className={cn(aiSearch && "animate-pulse")} />
            </Button>
          </TooltipTrigger>
          <TooltipContent side="right">{aiLabel}</TooltipContent>
        </Tooltip>
      </div>

      {aiSearch && (
        <div className="flex items-center gap-2 text-xs">
          <Badge className={cn(aiGradient, "text-white")}>
            <Sparkles />
            AI Search
          </Badge>
          <span className="text-muted-foreground">Shift + Enter for new line</span>
        </div>
      )}

      {showRecent && (
        // Pressing inside the list keeps the focus in the field, so the list stays until the
        // chosen entry or "Clear" has taken effect.
        <div
          className="bg-popover absolute top-full right-0 left-0 z-50 mt-1 rounded-md border p-1 shadow-md"
          onMouseDown={(event) => event.preventDefault()}
        >
          <div className="text-muted-foreground flex items-center justify-between px-2 py-1 text-xs">
            <span className="flex items-center gap-1">
              <Clock className="size-3" />
              Recent searches
            </span>
            <Button
              type="button"
              variant="ghost"
              size="sm"
              className="h-6 px-2 text-xs"
              onClick={() => {
                clearRecentSearches();
                setRecentSearches([]);
              }}
            >
              Clear
            </Button>
          </div>
          <ul aria-label="Recent searches">
            {recentSearches.map((search) => (
              <li key={search}>
                <button
                  type="button"
                  className="hover:bg-accent flex w-full items-center gap-2 rounded-sm px-2 py-1.5 text-left text-sm"
                  onClick={() => {
                    onSearchQueryChange(search);
                    onModeChange("search");
                  }}
                >
                  <Search className="text-muted-foreground size-3 shrink-0" />
                  <span className="truncate">{search}</span>
                </button>
              </li>
            ))}
          </ul>
        </div>
      )}
    </div>
  );
}
