// The compiled-in configuration. Straight-line code from constants: only the development
// address and the version are parsed, and either failing stops the building thread.

#include "common/identity.h"
#include "shell/context/build_settings.h"
#include "shell/context/context.h"
#include "shell/context/default_icon.h"

#include "shell/page_scripts/external_links_js.h"
#include "shell/page_scripts/global_api_js.h"

namespace quillmark::shell {

// The sign-in tenants, the analytics asset host (scripts too) and its application host;
// plain HTTP is allowed to loopback ports only. The analytics event API host is not listed.
const std::string_view kContentSecurityPolicy =
    "default-src 'self'; "
    "connect-src 'self' ipc: https://*.auth0.com https://eu-assets.i.posthog.com "
    "https://app.posthog.com http://localhost:*; "
    "script-src 'self' 'unsafe-inline' 'unsafe-eval' https://eu-assets.i.posthog.com; "
    "style-src 'self' 'unsafe-inline'; "
    "img-src 'self' data: https:; "
    "font-src 'self' data:;";

namespace {

// "scheme://host..." with a letter-led scheme and a non-empty host.
Status check_absolute_url(std::string_view text) {
  auto colon = text.find("://");
  if (colon == std::string_view::npos || colon == 0) {
    return Error("relative URL without a base: " + std::string(text));
  }
  for (std::size_t i = 0; i < colon; ++i) {
    char c = text[i];
    bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    if (!letter && (i == 0 || !((c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.'))) {
      return Error("invalid scheme: " + std::string(text));
    }
  }
  auto host_end = text.find_first_of("/:?#", colon + 3);
  if (host_end == colon + 3 || colon + 3 >= text.size()) {
    return Error("empty host: " + std::string(text));
  }
  return {};
}

WindowConfig main_window() {
  WindowConfig window;
  window.label = std::string(identity::kMainWindowLabel);
  window.create = true;
  window.url = "index.html";
  window.title = std::string(identity::kProductName);
  window.width = 1200;
  window.height = 800;
  window.min_width = 800;
  window.min_height = 600;
  window.center = true;
  window.title_bar_style = parse_title_bar_style("Transparent");
  return window;
}

BundleConfig bundle() {
  BundleConfig bundle;
  bundle.icons = {"icons/32x32.png", "icons/128x128.png", "icons/128x128@2x.png", "icons/icon.icns",
                  "icons/icon.ico"};
  bundle.macos_minimum_system_version = "10.13";
  bundle.ios_minimum_system_version = "13.0";
  bundle.android_min_sdk_version = 24;
  bundle.dmg.width = 660;
  bundle.dmg.height = 400;
  // Both icons sit at height 170, each 150 away from 330, the middle of the 660 wide window.
  bundle.dmg.app_position = {180, 170};
  bundle.dmg.application_folder_position = {480, 170};
  return bundle;
}

nlohmann::ordered_json plugin_settings() {
  nlohmann::ordered_json plugins = nlohmann::ordered_json::object();
  // A brace list made of pairs that start with a string becomes an object, so the doubled braces
  // are needed: {"open", true} alone would be a two-element array.
  plugins["shell"] = {{"open", true}};

  nlohmann::ordered_json updater = nlohmann::ordered_json::object();
  updater["endpoints"] =
      nlohmann::ordered_json::array({std::string(build_settings::kUpdaterEndpoint)});
  updater["pubkey"] = std::string(build_settings::kUpdaterPubkey);
  updater["windows"] = {{"installMode", "passive"}};
  updater["dangerousInsecureTransportProtocol"] = false;
  updater["createUpdaterArtifacts"] = true;
  plugins["updater"] = std::move(updater);

  // array() is spelled out so that the single scheme stays a list; the result is {"desktop":
  // {"schemes": ["quillmark"]}}.
  plugins["deep-link"] = {{"desktop", {{"schemes", nlohmann::ordered_json::array({"quillmark"})}}}};
  return plugins;
}

}  // namespace

// The first matching label wins, and null means there is none. The pointer refers into windows, so
// adding or removing a window can leave it dangling.
const WindowConfig* AppConfig::window(std::string_view label) const {
  for (const auto& window : windows) {
    if (window.label == label) return &window;
  }
  return nullptr;
}

// Fills the configuration first, because the package data and the script list are derived from it.
// The asset table is not read here; its pointer is only handed on, so the table has to live as
// long as the context uses it.
Result<Context> build_context(const assets::EmbeddedAssetTable* assets) {
  Context context;
  AppConfig& config = context.config;
  config.product_name = std::string(identity::kProductName);
  config.version = std::string(identity::kVersion);
  config.identifier = std::string(identity::kIdentifier);

  config.windows.push_back(main_window());

  config.security.csp = std::string(kContentSecurityPolicy);
  config.security.capabilities = {"default"};
  config.with_global_api = true;

  config.build.dev_url = "http://localhost:1420/";
  QM_TRY_CONTEXT(check_absolute_url(config.build.dev_url), "invalid development address");
  config.build.frontend_dist = "../dist";

  config.bundle = bundle();
  config.plugins = plugin_settings();

  context.assets = assets;

  PackageInfo& package = context.package_info;
  package.name = config.product_name;
  QM_TRY_ASSIGN(package.version, parse_semantic_version(config.version));
  package.authors = "Quillmark";
  package.description = "A Quill App";
  package.crate_name = config.product_name;

  context.default_window_icon = default_window_icon();
  // Reads the flag set above, so that assignment has to stay earlier. When enabled, the global API
  // script goes into the list ahead of the external links script.
  if (config.with_global_api) context.page_scripts.push_back(kGlobalApiScript);
  context.page_scripts.push_back(kExternalLinksScript);
  return context;
}

}  // namespace quillmark::shell
