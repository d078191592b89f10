#pragma once
// What every sign-in test stands on: a fresh home, a fixed sealing key, and the
// development sign-in service on a free port whose CA the HTTP client trusts through
// CURL_CA_BUNDLE.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "auth/auth_store.h"
#include "common/secrets/sealing.h"
#include "dev_signin/dev_signin_server.h"
#include "shell/plugins/store/store_service.h"
#include "support/temp_home.h"

namespace quillmark::testing {

class SignInTest : public ::testing::Test {
 protected:
  void SetUp() override {
    secrets::Key key{};
    key.fill(7);
    secrets::use_keyring(std::make_shared<secrets::Keyring>(std::vector<secrets::Key>{key}));
    dev_signin::Options options;
    options.port = 0;
    options.state_dir = home_.root() / "dev-signin";
    service_ = std::make_unique<dev_signin::Server>(options);
    std::string error;
    ASSERT_TRUE(service_->start(error)) << error;
    setenv("CURL_CA_BUNDLE", service_->certificates().ca_certificate.c_str(), 1);
  }

  void TearDown() override {
    service_->stop();
    unsetenv("CURL_CA_BUNDLE");
    secrets::use_keyring(nullptr);
  }

  nlohmann::json config() const {
    return {{"domain", service_->domain()}, {"clientId", dev_signin::kDefaultClientId}};
  }

  std::string store_text() const {
    return TempHome::read(home_.app_data() / std::string(auth::kAuthStoreFile));
  }
  nlohmann::json store_json() const { return nlohmann::json::parse(store_text(), nullptr, false); }
  std::string stored(std::string_view key) const {
    auto value = store_.get_value(key);
    return value.ok() && value->has_value() ? **value : std::string("<none>");
  }

  // The sign-in store as the commands open it.
  const auth::AuthStore store_{shell::store::app_data_stores()};
  TempHome home_;
  std::unique_ptr<dev_signin::Server> service_;
};

}  // namespace quillmark::testing
