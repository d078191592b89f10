#pragma once
// The start-up context: everything compiled into the program for its window and web
// interface. It is built once, on its own thread, before the main window exists, and
// only read afterwards (from the main thread and from tasks), so it needs no lock.

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "common/result.h"

namespace quillmark::shell {

namespace assets {
class EmbeddedAssetTable;
}

struct SemanticVersion {
  std::uint64_t major = 0;
  std::uint64_t minor = 0;
  std::uint64_t patch = 0;
  std::string pre_release;
  std::string build_metadata;

  std::string text() const;
  bool operator==(const SemanticVersion&) const = default;
};

// "major.minor.patch[-pre][+build]" with decimal numbers without leading zeros.
Result<SemanticVersion> parse_semantic_version(std::string_view text);

enum class TitleBarStyle { Visible, Transparent, Overlay };

// "transparent" and "overlay" in any letter case; any other text is the standard style.
TitleBarStyle parse_title_bar_style(std::string_view text);

// One window of the configuration; unset optional members take the shell's defaults.
struct WindowConfig {
  std::string label = "main";
  bool create = true;
  std::string url = "index.html";  // a page of the embedded files
  std::string title;
  double width = 800;
  double height = 600;
  std::optional<double> min_width, min_height, max_width, max_height;
  std::optional<double> x, y;
  bool center = false;
  bool resizable = true, maximizable = true, minimizable = true, closable = true;
  bool fullscreen = false, maximized = false;
  bool visible = true, focus = true;
  bool decorations = true;
  TitleBarStyle title_bar_style = TitleBarStyle::Visible;
  bool hidden_title = false, transparent = false, shadow = true;
  bool always_on_top = false, always_on_bottom = false, visible_on_all_workspaces = false;
  bool skip_taskbar = false, content_protected = false;
  bool drag_drop_enabled = true, accept_first_mouse = false, zoom_hotkeys_enabled = false;
  bool browser_extensions_enabled = false, use_https_scheme = false, incognito = false;
  bool javascript_disabled = false, allow_link_preview = true;
  bool disable_input_accessory_view = false;
};

struct SecurityConfig {
  std::string csp;                        // sent with every HTML page, hashes appended
  std::vector<std::string> capabilities;  // capability names; "default"
};

struct BuildConfig {
  std::string dev_url;        // the interface's development server, checked at build time
  std::string frontend_dist;  // relative to the configuration folder
};

struct BundleConfig {
  std::vector<std::string> icons;
  std::string macos_minimum_system_version;
  std::string ios_minimum_system_version;
  int android_min_sdk_version = 0;
  struct Point {
    int x = 0;
    int y = 0;
  };
  struct {
    int width = 0;
    int height = 0;
    Point app_position;
    Point application_folder_position;
  } dmg;
};

struct AppConfig {
  std::string product_name;
  std::string version;
  std::string identifier;
  std::optional<std::string> main_binary_name;
  BuildConfig build;
  std::vector<WindowConfig> windows;
  SecurityConfig security;
  bool with_global_api = false;
  BundleConfig bundle;
  // Plugin name -> settings, in declaration order: shell, updater, deep-link.
  nlohmann::ordered_json plugins = nlohmann::ordered_json::object();

  const WindowConfig* window(std::string_view label) const;
};

struct PackageInfo {
  std::string name;
  SemanticVersion version;
  std::string authors;
  std::string description;
  std::string crate_name;  // the source package's name
};

// 8-bit RGBA rows, held in the program's constant data.
struct Icon {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  std::span<const std::uint8_t> rgba;
};

struct Context {
  AppConfig config;
  const assets::EmbeddedAssetTable* assets = nullptr;  // null only in tests without a table
  Icon default_window_icon;
  std::optional<Icon> app_icon;  // none
  PackageInfo package_info;
  // Injected, in this order, into the top frame of every page after the IPC bridge and
  // before any page script: the global API object (when configured), then the handling
  // of external links, alert and confirm.
  std::vector<std::string_view> page_scripts;
};

// Straight-line construction from constants around the given file table; fails only if
// a compiled-in value (the development address, the version) does not parse.
Result<Context> build_context(const assets::EmbeddedAssetTable* assets);

// The policy text of the configuration, before the page hashes are appended.
extern const std::string_view kContentSecurityPolicy;

}  // namespace quillmark::shell
