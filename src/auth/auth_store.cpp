#include "auth/auth_store.h"

#include <chrono>

#include "common/secrets/sealing.h"
#include "shell/plugins/store/store.h"

namespace quillmark::auth {
namespace {

using shell::store::Store;

bool is_secret(std::string_view key) { return key == kPkceVerifierKey || key == kRefreshTokenKey; }

Result<std::shared_ptr<Store>> open_auth_store() {
  shell::store::StoreOptions options;
  options.auto_save = std::chrono::milliseconds(100);
  auto store = shell::store::open_store(std::string(kAuthStoreFile), std::move(options));
  if (!store) return Error("Failed to get store: " + store.error().outermost());
  return store;
}

Status save(Store& store) {
  auto saved = store.save();
  if (!saved) return Error("Failed to save store: " + saved.error().outermost());
  return ok_status();
}

}  // namespace

Result<std::optional<std::string>> store_get_value(std::string_view key) {
  QM_TRY_ASSIGN(auto store, open_auth_store());
  auto value = store->get(std::string(key));
  if (!value) return std::optional<std::string>();
  if (!value->is_string()) return Error("Invalid value type in store");
  std::string text = value->get<std::string>();
  if (!is_secret(key)) return std::optional<std::string>(std::move(text));
  return secrets::open(text).value;
}

Status store_set_value_and_save(std::string_view key, std::string_view value) {
  QM_TRY_ASSIGN(auto store, open_auth_store());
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

Status store_delete_key_and_save(std::string_view key) {
  QM_TRY_ASSIGN(auto store, open_auth_store());
  store->remove(std::string(key));
  return save(*store);
}

}  // namespace quillmark::auth
