// The sign-in store "quillmark-auth.json" as the program reads it: whatever the file holds,
// the store holds its members when it is one JSON object and nothing otherwise; a value in
// the clear reads as it is; what the store writes reads back the same.

#include <nlohmann/json.hpp>

#include "auth/auth_store.h"
#include "common/secrets/sealing.h"
#include "fuzz/fuzz_support.h"
#include "shell/plugins/store/store.h"
#include "shell/plugins/store/store_service.h"
#include "support/temp_home.h"

namespace {

using namespace quillmark;
using fuzz::check;
using Json = nlohmann::json;

// The sign-in store as the commands open it.
const auth::AuthStore& sign_in_store() {
  static const auth::AuthStore store(shell::store::app_data_stores());
  return store;
}

Json entries_of(const shell::store::Store& store) {
  Json out = Json::object();
  for (auto& [key, value] : store.entries()) out[key] = std::move(value);
  return out;
}

shell::store::Store& auth_store(const testing::TempHome& home) {
  secrets::Key key{};
  key.fill(0x2a);
  secrets::use_keyring(std::make_shared<secrets::Keyring>(std::vector{key}));
  (void)sign_in_store().get_value(auth::kOauthStateKey);  // opens the store as the program does
  auto store = shell::store::find_open_store(std::string(auth::kAuthStoreFile));
  if (!store) fuzz::fail("the sign-in store does not open", home.root().string());
  static std::shared_ptr<shell::store::Store> kept = store;
  return *kept;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static testing::TempHome home;
  static shell::store::Store& store = auth_store(home);
  const auto text = fuzz::as_text(data, size);
  testing::TempHome::write(store.path(), std::string(text));
  (void)store.reload();

  Json expected = Json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (expected.is_discarded() || !expected.is_object()) expected = Json::object();
  const Json held = entries_of(store);
  check(held == expected, "the store holds other values than the file", held.dump());

  for (std::string_view key :
       {auth::kPkceVerifierKey, auth::kOauthStateKey, auth::kRefreshTokenKey}) {
    auto value = sign_in_store().get_value(key);
    const auto member = held.find(std::string(key));
    if (member == held.end()) {
      check(value && !*value, "an absent key has a value", key);
    } else if (!member->is_string()) {
      check(!value && value.error().outermost() == "Invalid value type in store",
            "a value that is no text is not refused", key);
    } else if (!secrets::is_sealed(member->get<std::string>())) {
      check(value && *value == member->get<std::string>(), "a clear value reads differently", key);
    }
  }

  check(static_cast<bool>(store.save()), "the store cannot be written");
  const Json written = Json::parse(testing::TempHome::read(store.path()), nullptr, false);
  check(written == held, "the written file holds other values", written.dump());
  (void)store.reload();
  check(entries_of(store) == held, "the written file reads back differently");
  return 0;
}
