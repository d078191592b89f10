#pragma once
// The updater: asks the update endpoints for a newer release, downloads its package,
// verifies it with the configured minisign key and installs it over the running
// executable. Built fresh for each check; holds nothing between checks.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "common/http/http_client.h"
#include "common/result.h"
#include "shell/plugins/updater/minisign.h"
#include "shell/plugins/updater/release.h"
#include "shell/plugins/updater/semver.h"
#include "shell/plugins/updater/settings.h"

namespace quillmark::shell::updater {

struct UpdaterOptions {
  std::string current_version;  // the running program's, sent to the server and compared
  std::string target{"linux"};
  std::string arch{"x86_64"};
  std::chrono::seconds check_timeout{30};
  std::chrono::seconds download_timeout{600};
  // A package larger than this is refused before it is complete.
  std::uint64_t max_package_bytes = 512ull * 1024 * 1024;
  // Where the package is installed; the running executable unless a test says otherwise.
  std::function<Result<std::filesystem::path>()> executable_path;
};

// A package whose signature has been checked; only the updater makes one.
class VerifiedPackage {
 public:
  const std::string& bytes() const { return bytes_; }

 private:
  friend class Updater;
  explicit VerifiedPackage(std::string bytes) : bytes_(std::move(bytes)) {}
  std::string bytes_;
};

class Updater {
 public:
  // Fails for an endpoint list that is empty or not HTTPS (unless allowed), a current
  // version that is not a semantic version, or a public key that does not parse.
  static Result<Updater> build(const UpdaterSettings& settings, UpdaterOptions options);

  // The newer release, or nothing when the server has none (204 or a version that is not
  // greater than the running one). The endpoints are asked in order; the first answer wins.
  Result<std::optional<Release>> check() const;

  // Downloads the release's package, calls `on_downloaded` once all of it has arrived,
  // then verifies it.
  Result<VerifiedPackage> download(const Release& release,
                                   const std::function<void()>& on_downloaded) const;

  Status install(const VerifiedPackage& package) const;

  const SemanticVersion& current_version() const { return current_version_; }

 private:
  Updater() = default;
  Result<std::optional<Release>> check_endpoint(const std::string& endpoint) const;

  std::vector<std::string> endpoints_;
  minisign::PublicKey public_key_;
  SemanticVersion current_version_;
  UpdaterOptions options_;
};

}  // namespace quillmark::shell::updater
