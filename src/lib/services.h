#pragma once
// What the start-up wiring makes once and hands down to the areas that need it. The
// shell's own services (dialogs, opener, clipboard, windows) come with the App.

#include <memory>

#include "app_state/app_state.h"

namespace quillmark::run {

struct Services {
  // The preferences, prompts and LLM client, behind their lock.
  std::shared_ptr<app_state::AppStateLock> state;
};

}  // namespace quillmark::run
