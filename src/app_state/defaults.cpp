/*
 * Supplies the built-in values that load.cpp turns to when nothing usable is on disk. The
 * preferences and the prompts each stand in for their own missing or rejected file, while the
 * fallback config is tried after the stored configs have failed to give a client. Every call
 * builds a fresh value, so a caller may change its copy freely.
 */
#include "app_state/preferences.h"

namespace quillmark::app_state {

AIPreferences default_preferences() {
  AIPreferences preferences;
  // The id "default" refers to the first template in default_system_prompts(), so change the two
  // together. client_type picks OpenAI, the one provider enabled in client_configs below.
  preferences.completions = {
      .temperature = 0.7,
      .max_tokens = 2048,
      .top_p = 0.95,
      .top_k = std::nullopt,
      .frequency_penalty = std::nullopt,
      .presence_penalty = std::nullopt,
      .default_system_prompt_id = "default",
      .client_type = ClientType::OpenAI,
  };
  preferences.embedding = {
      .dimension = std::nullopt,
      .normalize = true,
      .cache_embeddings = true,
      .cache_directory = std::nullopt,
      .client_type = ClientType::OpenAI,
  };
  // No entry sets a key, and OpenRouter also leaves both models unset, so those members keep
  // ClientConfig's own initial values.
  preferences.client_configs = {
      {.client_type = ClientType::Ollama,
       .base_url = "http://localhost:11434/api",
       .is_local = true,
       .enabled = false,
       .completion_model = "llama2",
       .embedding_model = "llama2"},
      {.client_type = ClientType::OpenAI,
       .base_url = "http://localhost:1234/v1",
       .is_local = true,
       .enabled = true,
       .completion_model = "deepseek-r1-distill-qwen-7b",
       .embedding_model = "text-embedding-ada-002"},
      {.client_type = ClientType::OpenRouter,
       .base_url = std::string(kOpenRouterDefaultBaseUrl),
       .is_local = false,
       .enabled = false},
  };
  return preferences;
}

std::vector<SystemPromptTemplate> default_system_prompts() {
  return {
      {"default", "General Assistant", "You are a helpful assistant.",
       "A general purpose helpful AI assistant"},
      {"code", "Code Assistant",
       "You are a helpful coding assistant. Provide clear, efficient, and well-documented code "
       "examples. Explain your code when appropriate.",
       "An assistant focused on helping with programming and code"},
      {"creative", "Creative Writing Assistant",
       "You are a creative writing assistant. Help with storytelling, character development, "
       "dialogue, and other creative writing tasks.",
       "An assistant for creative writing and storytelling"},
  };
}

ClientConfig fallback_client_config() {
  // Enabled, unlike the Ollama entry in default_preferences(), and without a model name.
  return {.client_type = ClientType::Ollama,
          .base_url = "http://localhost:11434",
          .is_local = true,
          .enabled = true};
}

}  // namespace quillmark::app_state
