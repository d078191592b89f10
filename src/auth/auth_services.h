#pragma once
// What the start-up wiring hands the sign-in commands.

#include <chrono>
#include <memory>

#include "shell/opener/opener.h"
#include "shell/plugins/oauth/callback_service.h"
#include "shell/plugins/store/store_service.h"

namespace quillmark::auth {

struct AuthServices {
  // The system's opener, which shows the authorize address in the browser.
  std::shared_ptr<shell::Opener> opener;
  // A loopback server per sign-in to receive the browser's redirect.
  std::shared_ptr<shell::oauth::CallbackServers> callback_servers;
  // Where the sign-in store lives (auth_store.h).
  std::shared_ptr<shell::store::StoreService> stores;
  // How long a sign-in waits for the redirect (the program: kCallbackTimeout, login.h).
  std::chrono::milliseconds callback_timeout{0};
};

}  // namespace quillmark::auth
