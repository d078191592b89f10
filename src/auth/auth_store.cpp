/*
 * Reads, writes and removes single text values in the sign-in store, sealing two of the keys on
 * the way in and opening them on the way out. Each operation gets the store anew through open(),
 * and the two that change it finish with save().
 */
#include "auth/auth_store.h"

#include <chrono>

#include "common/secrets/sealing.h"

namespace quillmark::auth {
namespace {

using shell::store::KeyValues;

// The one list of sealed keys, consulted by reading and writing alike, so a key added here is
// sealed from its next write on.
bool is_secret(std::string_view key) { return key == kPkceVerifierKey || key == kRefreshTokenKey; }

Status save(KeyValues& store) {
  auto saved = store.save();
  if (!saved) return Error("Failed to save store: " + saved.error().outermost());
  return ok_status();
}

}  // namespace

Result<std::shared_ptr<KeyValues>> AuthStore::open() const {
  auto store = stores_->open(std::string(kAuthStoreFile), std::chrono::milliseconds(100));
  if (!store) return Error("Failed to get store: " + store.error().outermost());
  return store;
}

Result<std::optional<std::string>> AuthStore::get_value(std::string_view key) const {
  QM_TRY_ASSIGN(auto store, open());
  auto value = store->get(std::string(key));
  if (!value) return std::optional<std::string>();
  // Tested before the conversion below, which would throw for a value that is not a string.
  if (!value->is_string()) return Error("Invalid value type in store");
  std::string text = value->get<std::string>();
  if (!is_secret(key)) return std::optional<std::string>(std::move(text));
  return secrets::open(text).value;
}

Status AuthStore::set_value_and_save(std::string_view key, std::string_view value) const {
  QM_TRY_ASSIGN(auto store, open());
  std::string stored(value);
  if (is_secret(key)) {
    // Never fall back to the clear text: without a sealed form nothing is stored.
    auto sealed = secrets::seal(value);
    if (!sealed) return Error("Failed to save store: " + sealed.error().outermost());
    stored = std::move(sealed).value();
  }
  store->set(std::string(key), std::move(stored));
  return save(*store);
}

Status AuthStore::delete_key_and_save(std::string_view key) const {
  QM_TRY_ASSIGN(auto store, open());
  store->remove(std::string(key));
  return save(*store);
}

}  // namespace quillmark::auth
