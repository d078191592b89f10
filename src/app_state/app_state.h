#pragma once
// The one state the commands share: preferences, system prompts, provider clients and an
// unused chat-history map, behind one poisonable lock registered with the shell.

#include <map>
#include <string>
#include <vector>

#include "app_state/poisonable_lock.h"
#include "app_state/preferences.h"
#include "llm_clients/unified_client.h"

namespace quillmark::app_state {

struct ChatMessage {
  std::string role;
  std::string content;
};

struct AppStateInner {
  AIPreferences preferences;
  std::vector<SystemPromptTemplate> system_prompts;
  llm_clients::UnifiedClient llm_client;
  std::map<std::string, std::vector<ChatMessage>> chat_histories;
};

// Made once by the start-up wiring and handed to the areas that use it.
using AppStateLock = PoisonableLock<AppStateInner>;

}  // namespace quillmark::app_state
