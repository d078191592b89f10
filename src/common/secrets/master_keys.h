#pragma once
// Where the per-user master key of sealed secrets lives, and how it is found or made.

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/result.h"
#include "common/secrets/sealing.h"

namespace quillmark::secrets {

// One place that can hold a master key.
class KeySlot {
 public:
  virtual ~KeySlot() = default;
  virtual std::string name() const = 0;
  // The key kept there, no value when there is none, an error when the place does not
  // answer (no Secret Service, a time-out, an unreadable file).
  virtual Result<std::optional<Key>> load() = 0;
  virtual Status store(const Key& key) = 0;
};

// A key as the slots keep it: base64 text; surrounding line breaks are ignored.
std::string encode_key(const Key& key);
std::optional<Key> decode_key(std::string_view text);

// "master.key" in the state folder: 32 bytes as base64, mode 0600, never replaced.
std::unique_ptr<KeySlot> key_file_slot(std::filesystem::path file);

// The Secret Service through libsecret, each call bounded by `timeout`. Null when no
// session bus is reachable, so a machine without one falls back at once.
std::unique_ptr<KeySlot> secret_service_slot(std::chrono::milliseconds timeout);

// Every key found, in slot order. With none found and `create` set, a new random key is
// kept in the first slot that answered and takes it.
Result<std::vector<Key>> find_master_keys(const std::vector<KeySlot*>& slots, bool create);

// The slots of this user: the Secret Service (when a bus is there), then the key file.
Result<std::vector<std::unique_ptr<KeySlot>>> user_key_slots();

}  // namespace quillmark::secrets
