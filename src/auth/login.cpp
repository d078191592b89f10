/*
 * Runs a whole browser sign-in in one blocking call. login stores a fresh verifier and state,
 * starts the callback server, builds the authorize address around the port it got, opens the
 * browser and waits. The server's handler passes the redirect address through a CallbackSlot,
 * whose mutex guards it against the waiting side. The code is then taken from that address and
 * returned once the state beside it equals the stored one.
 */
#include "auth/login.h"

#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "auth/answer_page.h"
#include "auth/auth_store.h"
#include "auth/pkce.h"
#include "common/http/http_client.h"
#include "common/http/url.h"
#include "shell/permissions/url_scope.h"

namespace quillmark::auth {
namespace {

// The redirect address handed over by the callback server, empty until it arrives.
struct CallbackSlot {
  std::mutex mutex;
  std::condition_variable arrived;
  std::optional<std::string> url;
};

std::string authorize_address(const http::Url& base, const AuthConfig& config,
                              const std::string& redirect_uri, const std::string& challenge,
                              const std::string& state) {
  http::FormPairs pairs = {
      {"response_type", "code"},
      {"client_id", config.client_id},
      {"redirect_uri", redirect_uri},
      {"scope", "openid profile email offline_access"},
      {"code_challenge", challenge},
      {"code_challenge_method", "S256"},
      {"state", state},
  };
  if (config.audience) pairs.emplace_back("audience", *config.audience);
  std::string address = base.text();
  // A base without a query gets a question mark, one with the query a=1 gets an ampersand, and one
  // ending in a bare question mark gets nothing, so a single separator stands before the pairs.
  if (!base.has_query) {
    address += "?";
  } else if (!base.query.empty()) {
    address += "&";
  }
  address += http::form_encode(pairs);
  return address;
}

// The shell's open operation: the open scope first, then the system's opener.
Status shell_open(shell::Opener& opener, const std::string& address) {
  if (!shell::permissions::shell_open_allowed(address)) {
    return Error("URL not allowed to be opened");
  }
  return opener.open_url(address);
}

// Waits for the server's hand-over; stops the server on both ways out.
Result<std::string> wait_for_callback(CallbackSlot& slot, const AuthServices& services,
                                      std::uint16_t port) {
  std::unique_lock lock(slot.mutex);
  // The predicate covers a redirect that came before the wait began as well as spurious wake-ups;
  // false means that the time ran out with the slot still empty.
  const bool handed_over =
      slot.arrived.wait_for(lock, services.callback_timeout, [&] { return slot.url.has_value(); });
  std::optional<std::string> url = std::move(slot.url);
  // Released before the server is stopped, since a handler that is just delivering needs this
  // mutex to finish.
  lock.unlock();
  (void)services.callback_servers->stop(port);
  if (!handed_over) return Error("OAuth timeout - no response received");
  return std::move(*url);
}

std::optional<std::string> first_value(
    const std::vector<std::pair<std::string, std::string>>& pairs, std::string_view name) {
  for (const auto& [key, value] : pairs) {
    // The first match wins for a repeated name, and a name with an empty value still counts as
    // found.
    if (key == name) return value;
  }
  return std::nullopt;
}

Result<std::string> require_stored_state(const AuthStore& store) {
  QM_TRY_ASSIGN(auto stored, store.get_value(kOauthStateKey));
  if (!stored) return Error("Stored state not found");
  return std::move(*stored);
}

Error state_mismatch_error() { return Error("State parameter mismatch - possible CSRF attack"); }

}  // namespace

Result<std::string> login(const AuthServices& services, const AuthConfig& config) {
  const AuthStore store(services.stores);
  const std::string verifier = make_code_verifier();
  const std::string challenge = code_challenge(verifier);
  // Saved before the browser opens and left in the store on success: PKCE needs the verifier again
  // when the code is exchanged, and the reply does not carry it.
  QM_TRY(store.set_value_and_save(kPkceVerifierKey, verifier));
  const std::string state = make_state();
  QM_TRY(store.set_value_and_save(kOauthStateKey, state));

  // Shared with the handler, whose own reference keeps the slot alive should it run after login
  // has returned.
  auto slot = std::make_shared<CallbackSlot>();
  auto started = services.callback_servers->start(
      std::vector<std::uint16_t>(std::begin(kCallbackPorts), std::end(kCallbackPorts)),
      auth_success_html(), [slot](std::string full_url) {
        {
          std::lock_guard lock(slot->mutex);
          slot->url = std::move(full_url);
        }
        slot->arrived.notify_one();
      });
  if (!started) return Error("Failed to start OAuth server: " + started.error().outermost());
  const std::uint16_t port = started.value();
  // Built after the start because the port is known only then: if the server ends up on 8001, the
  // address must say 8001 for the browser to reach it.
  const std::string redirect_uri = "http://localhost:" + std::to_string(port) + "/callback";

  // The two early failures stop the server too, so a failed sign-in never keeps a port.
  auto base = http::parse_url("https://" + config.domain + "/authorize");
  if (!base) {
    (void)services.callback_servers->stop(port);
    return Error("Failed to parse Auth0 domain: " + base.error().outermost());
  }
  const std::string address = authorize_address(*base, config, redirect_uri, challenge, state);
  if (auto opened = shell_open(*services.opener, address); !opened) {
    (void)services.callback_servers->stop(port);
    return Error("Failed to open browser: " + opened.error().outermost());
  }

  QM_TRY_ASSIGN(std::string callback_text, wait_for_callback(*slot, services, port));

  auto callback = http::parse_url(callback_text);
  if (!callback) return Error("Invalid callback URL: " + callback.error().outermost());
  const auto pairs = http::form_decode(callback->query);
  const auto code = first_value(pairs, "code");
  if (!code) return Error("Authorization code not found");
  const auto callback_state = first_value(pairs, "state");
  QM_TRY_ASSIGN(std::string stored_state, require_stored_state(store));
  // An absent state counts as a mismatch. The comparison uses the stored value, so another sign-in
  // that overwrites the key in the meantime makes this one fail.
  if (!callback_state || *callback_state != stored_state) return state_mismatch_error();

  (void)store.delete_key_and_save(kOauthStateKey);
  // The redirect address goes along because OAuth wants the same one repeated in the token
  // exchange. With the code abc the reply starts with abc|.
  return *code + "|" + redirect_uri;
}

}  // namespace quillmark::auth
