import { useRef, useState, type KeyboardEvent } from "react";
import { Tag, X } from "lucide-react";
import { Badge } from "@/components/ui/badge";
import { Button } from "@/components/ui/button";
import { Input } from "@/components/ui/input";
import { cn } from "@/lib/utils";
import { InlineMessage } from "./inline-message";

export interface TagsInputProps {
  value?: string[];
  onChange: (tags: string[]) => void;
  id?: string;
  placeholder?: string;
  maxTags?: number;
  maxTagLength?: number;
  minTagLength?: number;
  allowDuplicates?: boolean;
  validationPattern?: RegExp;
  validationMessage?: string;
}

const ERROR_ID = "tag-input-error";
const emptyTags: string[] = [];

export function TagsInput({
  value = emptyTags,
  onChange,
  id,
  placeholder = "Add tags",
  maxTags = 20,
  maxTagLength = 50,
  minTagLength = 1,
  allowDuplicates = false,
  validationPattern = /^[\w\s-]+$/,
  validationMessage = "Tags can only contain letters, numbers, spaces, and hyphens",
}: TagsInputProps) {
  const [text, setText] = useState("");
  const [error, setError] = useState<string | null>(null);
  const [marked, setMarked] = useState<number | null>(null);
  const inputRef = useRef<HTMLInputElement>(null);
  const badgeRefs = useRef<(HTMLElement | null)[]>([]);
  const full = value.length >= maxTags;

  const problemWith = (tag: string): string | null => {
    if (tag.length < minTagLength) {
      return `Tag must be at least ${minTagLength} character${minTagLength === 1 ? "" : "s"}`;
    }
    if (tag.length > maxTagLength) return `Tag cannot exceed ${maxTagLength} characters`;
    if (!validationPattern.test(tag)) return validationMessage;
    const lower = tag.toLowerCase();
    if (!allowDuplicates && value.some((existing) => existing.toLowerCase() === lower)) {
      return "This tag already exists";
    }
    return null;
  };

  const addTag = () => {
    const tag = text.trim();
    if (tag === "" || full) return;
    const problem = problemWith(tag);
    if (problem) {
      setError(problem);
      return;
    }
    onChange([...value, tag]);
    setText("");
    setError(null);
  };

  const removeTag = (tag: string) => {
    onChange(value.filter((existing) => existing !== tag));
    setMarked(null);
    inputRef.current?.focus();
  };

  const focusBadge = (index: number) => badgeRefs.current[index]?.focus();

  const onInputKeyDown = (event: KeyboardEvent<HTMLInputElement>) => {
    setError(null);
    switch (event.key) {
      case "Enter":
      case ",":
        event.preventDefault();
        addTag();
        break;
      case "Tab":
        if (text.trim() !== "") addTag();
        break;
      case "Backspace":
        if (text === "" && value.length > 0) removeTag(value[value.length - 1]);
        break;
      case "ArrowLeft":
        if (text === "" && value.length > 0) focusBadge(value.length - 1);
        break;
    }
  };

  const onBadgeKeyDown = (event: KeyboardEvent<HTMLElement>, index: number) => {
    // Keys from the remove button inside the badge keep their own meaning.
    if (event.target !== event.currentTarget) return;
    switch (event.key) {
      case "ArrowRight":
        event.preventDefault();
        if (index < value.length - 1) focusBadge(index + 1);
        else {
          setMarked(null);
          inputRef.current?.focus();
        }
        break;
      case "ArrowLeft":
        event.preventDefault();
        if (index > 0) focusBadge(index - 1);
        break;
      case "Delete":
      case "Backspace":
        event.preventDefault();
        removeTag(value[index]);
        // Backspace walks on to the tag before, as it does in text.
        if (event.key === "Backspace" && index > 0) focusBadge(index - 1);
        break;
    }
  };

  return (
    <div role="region" aria-label="Tag input" className="flex flex-col gap-2">
      <div role="list" className="flex min-h-8 flex-wrap items-center gap-1.5">
        {value.length === 0 ? (
          <span className="flex items-center gap-1.5 text-sm text-muted-foreground">
            <Tag className="size-3.5" aria-hidden />
            No tags added yet
          </span>
        ) : (
          value.map((tag, index) => (
            <Badge
              key={`${tag}-${index}`}
              role="listitem"
              tabIndex={0}
              variant="secondary"
              ref={(element) => {
                badgeRefs.current[index] = element;
              }}
              onFocus={() => setMarked(index)}
              onBlur={() => setMarked(null)}
              onKeyDown={(event) => onBadgeKeyDown(event, index)}
              className={cn("gap-1 pr-1", marked === index && "ring-2 ring-ring")}
            >
              {tag}
              <button
                type="button"
                aria-label={`Remove ${tag} tag`}
                onClick={() => removeTag(tag)}
                className="rounded-sm opacity-70 hover:opacity-100 focus-visible:outline-none focus-visible:ring-1 focus-visible:ring-ring"
              >
                <X className="size-3" aria-hidden />
              </button>
            </Badge>
          ))
        )}
      </div>
      <div className="flex gap-2">
        <Input
          ref={inputRef}
          id={id}
          value={text}
          onChange={(event) => setText(event.target.value)}
          onKeyDown={onInputKeyDown}
          placeholder={full ? `Maximum ${maxTags} tags reached` : placeholder}
          disabled={full}
          aria-invalid={error ? true : undefined}
          aria-describedby={error ? ERROR_ID : undefined}
        />
        <Button
          type="button"
          variant="outline"
          aria-label="Add tag"
          onClick={addTag}
          disabled={text.trim() === "" || full}
        >
          Add
        </Button>
      </div>
      {error && <InlineMessage type="error" id={ERROR_ID} message={error} />}
      {full && <InlineMessage type="info" message={`Maximum of ${maxTags} tags reached`} />}
    </div>
  );
}
