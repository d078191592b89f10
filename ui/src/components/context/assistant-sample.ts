import { MINUTE_MS } from "@/lib/relative-time";
import type { ChatMessage } from "./chat-message";

export interface AssistantModel {
  id: string;
  name: string;
  description: string;
  badge?: "new" | "beta";
}

export const assistantModels: AssistantModel[] = [
  { id: "gpt-4o", name: "GPT-4o", description: "Most capable model for complex tasks", badge: "new" },
  { id: "claude-3", name: "Claude 3", description: "Balanced performance and speed" },
  { id: "gemini-pro", name: "Gemini Pro", description: "Google's advanced reasoning model" },
  { id: "mistral-large", name: "Mistral Large", description: "Efficient open-weight model", badge: "beta" },
];

/** The conversation the panel opens with, dated 5 to 2 minutes before `now`. */
export function openingMessages(now: number): ChatMessage[] {
  const lines: [ChatMessage["role"], string][] = [
    ["assistant", "Hello! I'm your knowledge assistant. Ask me about anything in your knowledge base."],
    ["user", "Where did I keep the notes on our database migrations?"],
    ["assistant", 'You have a documentation item called "Database migration guide", updated three days ago.'],
    ["user", "How do I roll back a migration safely?"],
  ];
  return lines.map(([role, content], index) => ({
    id: `opening-${index}`,
    role,
    content,
    timestamp: new Date(now - (5 - index) * MINUTE_MS),
  }));
}

export const openingReply =
  "To roll back a migration safely:\n" +
  "1. Take a backup of the database first.\n" +
  "2. Run the migration's down step in a transaction.\n" +
  "3. Check the schema version afterwards.\n\n" +
  "Your migration guide has a section on this, too.";

export const simulatedReply = (text: string) =>
  `This is a simulated response to your message: "${text}".\n\n` +
  "In a real implementation, this would be connected to your AI model API.";

export const CLEARED_MESSAGE = "Chat cleared. How can I help you today?";
