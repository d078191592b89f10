// The master key in the Secret Service. libsecret's calls are synchronous and can wait
// long for a bus or a keyring that never answers, so each runs on a helper thread that
// the caller waits for a bounded time; a call that overruns is cancelled and left behind.

#include <libsecret/secret.h>
#include <sys/stat.h>

#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <thread>

#include "common/secrets/master_keys.h"

namespace quillmark::secrets {
namespace {

// Lookup and store must use the same schema and "purpose" value, or a stored key would not be
// found again. The entry with the null name ends the attribute list.
const SecretSchema kSchema = {
    "com.quillmark.app.MasterKey",
    SECRET_SCHEMA_NONE,
    {{"purpose", SECRET_SCHEMA_ATTRIBUTE_STRING}, {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING}},
    0,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr};
constexpr const char* kPurpose = "master-key";

bool session_bus_reachable() {
  const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  // A set address is taken as it stands, without trying to connect; a bus that does not answer is
  // left to the time-out.
  if (address != nullptr && *address != '\0') return true;
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime == nullptr || *runtime == '\0') return false;
  struct stat info {};
  std::string socket = std::string(runtime) + "/bus";
  return ::stat(socket.c_str(), &info) == 0 && S_ISSOCK(info.st_mode);
}

// What one bounded call produced; shared with the helper thread, which may outlive the wait.
struct CallState {
  // Guards `done`, `password` and `error`, which the helper thread writes and the caller reads.
  std::mutex mutex;
  std::condition_variable done_signal;
  bool done = false;
  std::optional<std::string> password;  // lookup: the stored text, if any
  std::string error;                    // non-empty on failure
  GCancellable* cancellable = g_cancellable_new();
  // Runs when the last of caller and helper lets go of the state, so the cancellable stays valid
  // for a call that has been left behind.
  ~CallState() { g_object_unref(cancellable); }
};

// Runs `call` on a detached thread and waits at most `timeout` for it. `call` is copied into the
// thread and may still run after this function has returned, so it must own what it uses and
// capture no references to the caller's locals.
template <class Call>
Result<std::optional<std::string>> bounded(std::chrono::milliseconds timeout, Call call) {
  auto state = std::make_shared<CallState>();
  std::thread([state, call] {
    GError* error = nullptr;
    std::optional<std::string> password = call(state->cancellable, &error);
    // Locked only after the slow call is over; holding it earlier would keep the waiting caller
    // from returning at its time-out.
    std::lock_guard lock(state->mutex);
    if (error != nullptr) {
      state->error = error->message != nullptr ? error->message : "unknown error";
      g_error_free(error);
    }
    state->password = std::move(password);
    state->done = true;
    state->done_signal.notify_all();
  }).detach();

  std::unique_lock lock(state->mutex);
  // The predicate covers a helper that finished before the wait began, as well as spurious
  // wake-ups.
  if (!state->done_signal.wait_for(lock, timeout, [&] { return state->done; })) {
    // Only asks the call to stop, without waiting for it. The helper still writes its outcome into
    // the shared state, where nobody reads it.
    g_cancellable_cancel(state->cancellable);
    return Error("the Secret Service did not answer in time");
  }
  if (!state->error.empty()) return Error(state->error);
  return std::move(state->password);
}

class SecretServiceSlot final : public KeySlot {
 public:
  explicit SecretServiceSlot(std::chrono::milliseconds timeout) : timeout_(timeout) {}

  std::string name() const override { return "the Secret Service"; }

  Result<std::optional<Key>> load() override {
    if (silent_) return Error("the Secret Service did not answer before");
    auto text = bounded(timeout_, [](GCancellable* cancellable, GError** error) {
      gchar* found =
          secret_password_lookup_sync(&kSchema, cancellable, error, "purpose", kPurpose, nullptr);
      std::optional<std::string> out;
      if (found != nullptr) {
        // Copied first, because the text belongs to libsecret and must be released with its own
        // function.
        out = std::string(found);
        secret_password_free(found);
      }
      return out;
    });
    if (!text) {
      // Set on any failed call, not just a time-out, so later calls on this slot fail at once
      // instead of waiting again.
      silent_ = true;
      return std::move(text).error();
    }
    // The service answered but holds no key, which lets find_master_keys offer it a new one.
    if (!*text) return std::optional<Key>{};
    auto key = decode_key(**text);
    if (!key) return Error("the stored master key is damaged");
    return std::optional<Key>(*key);
  }

  Status store(const Key& key) override {
    if (silent_) return Error("the Secret Service did not answer before");
    std::string text = encode_key(key);
    // `text` is captured by value because the helper may still read it after store has returned.
    auto stored = bounded(timeout_, [text](GCancellable* cancellable, GError** error) {
      secret_password_store_sync(&kSchema, SECRET_COLLECTION_DEFAULT, "Quillmark master key",
                                 text.c_str(), cancellable, error, "purpose", kPurpose, nullptr);
      // A store has no text to hand back; bounded judges success by `error` alone.
      return std::optional<std::string>{};
    });
    if (!stored) {
      silent_ = true;
      return std::move(stored).error();
    }
    return ok_status();
  }

 private:
  std::chrono::milliseconds timeout_;
  bool silent_ = false;
};

}  // namespace

std::unique_ptr<KeySlot> secret_service_slot(std::chrono::milliseconds timeout) {
  // Null makes user_key_slots leave this slot out, so without a bus no time is spent waiting for
  // one.
  if (!session_bus_reachable()) return nullptr;
  return std::make_unique<SecretServiceSlot>(timeout);
}

}  // namespace quillmark::secrets
