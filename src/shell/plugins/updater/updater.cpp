/*
 * Finds, fetches and installs an update in steps that the caller drives. build checks the settings
 * and keeps the parsed key and version; check asks the endpoints for a newer release, download
 * fetches its package and verifies it, and install writes it over the executable. The steps after
 * build are const and pass their results on through the caller: a Release goes from check to
 * download, a VerifiedPackage from download to install.
 */
#include "shell/plugins/updater/updater.h"

#include "shell/plugins/updater/endpoint.h"
#include "shell/plugins/updater/install.h"

namespace quillmark::shell::updater {
namespace {

std::string user_agent(const std::string& version) { return "Quillmark/" + version + " updater"; }

}  // namespace

Result<Updater> Updater::build(const UpdaterSettings& settings, UpdaterOptions options) {
  // check depends on this: with no endpoint it would have no last error to return.
  if (settings.endpoints.empty()) return Error("No updater endpoint is configured");
  for (const auto& endpoint : settings.endpoints) {
    // The template is tested before its placeholders are filled, and a single refused endpoint
    // fails the whole build.
    QM_TRY(require_secure_endpoint(endpoint, settings.dangerous_insecure_transport_protocol));
  }
  Updater updater;
  updater.endpoints_ = settings.endpoints;
  auto key = minisign::parse_public_key(settings.pubkey);
  if (!key) return std::move(key).error().context("The updater's public key is invalid");
  updater.public_key_ = *key;
  auto version = parse_semantic_version(options.current_version);
  if (!version) return std::move(version).error().context("The application version is invalid");
  updater.current_version_ = std::move(version).value();
  if (!options.executable_path) options.executable_path = running_executable;
  // Moved last, since the version text and the path lookup are still read from `options` above.
  updater.options_ = std::move(options);
  return updater;
}

Result<std::optional<Release>> Updater::check() const {
  std::optional<Error> last_error;
  for (const auto& endpoint : endpoints_) {
    auto answer = check_endpoint(endpoint);
    // The first endpoint that answers without an error settles the check, even when its answer is
    // that there is no update. Later endpoints are asked only after a failure.
    if (answer) return answer;
    last_error = std::move(answer).error();
  }
  return std::move(*last_error);
}

Result<std::optional<Release>> Updater::check_endpoint(const std::string& endpoint) const {
  http::Request request;
  request.url = fill_endpoint(endpoint, options_.current_version, options_.target, options_.arch);
  request.headers = {{"Accept", "application/json"},
                     {"User-Agent", user_agent(options_.current_version)}};
  request.timeout = options_.check_timeout;
  request.max_body_bytes = 1024 * 1024;  // a release document is small
  QM_TRY_ASSIGN(const http::Response response, http::send(request));
  // 204 means there is no update: a success with an empty result, so check doesn't go on to the
  // next endpoint.
  if (response.status == 204) return std::optional<Release>{};
  if (response.status < 200 || response.status > 299) {
    return Error("the update server answered with status " + std::to_string(response.status));
  }
  // The platform key joins target and architecture, as in "linux-x86_64".
  QM_TRY_ASSIGN(Release release,
                parse_release(response.body, options_.target + "-" + options_.arch));
  // An equal or older release counts as no update, so the server can't cause a downgrade through
  // check. With 1.2.3 running, 1.2.3+5 is not offered either, since build parts don't count.
  if (compare_precedence(release.version, current_version_) <= 0) return std::optional<Release>{};
  return std::optional<Release>(std::move(release));
}

Result<VerifiedPackage> Updater::download(const Release& release,
                                          const std::function<void()>& on_downloaded) const {
  // Parse the signature before fetching anything: a broken one cannot be verified anyway.
  auto signature = minisign::parse_signature(release.signature);
  if (!signature) return std::move(signature).error().context("The release signature is invalid");

  http::Request request;
  request.url = release.url;
  request.headers = {{"Accept", "application/octet-stream"},
                     {"User-Agent", user_agent(options_.current_version)}};
  request.timeout = options_.download_timeout;
  request.max_body_bytes = options_.max_package_bytes;
  request.follow_https_redirects = true;
  auto response = http::send(request);
  if (!response) return std::move(response).error().context("Download request failed");
  if (response->status < 200 || response->status > 299) {
    return Error("Download request failed with status: " + std::to_string(response->status));
  }
  // Called once the whole body has arrived but before it is verified, so the call doesn't mean
  // that the package is good. An empty function is skipped.
  if (on_downloaded) on_downloaded();

  auto verified = minisign::verify(public_key_, *signature, response->body);
  if (!verified)
    return std::move(verified).error().context("The update package failed verification");
  // Reached only after verification; the body is moved, so `response` must not be read afterwards.
  return VerifiedPackage(std::move(response->body));
}

Status Updater::install(const VerifiedPackage& package) const {
  // The path is looked up at install time, not in build. If the lookup fails, nothing has been
  // written yet.
  auto executable = options_.executable_path();
  if (!executable) return std::move(executable).error().context("Failed to install the update");
  auto replaced = replace_executable(*executable, package.bytes());
  if (!replaced) return std::move(replaced).error().context("Failed to install the update");
  return ok_status();
}

}  // namespace quillmark::shell::updater
