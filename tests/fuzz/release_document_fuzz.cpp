// The update server's release document: an accepted document's version writes back to a
// text that parses to the same version, and the document rebuilt from what was read, in
// either of its two shapes, reads back the same release.

#include <nlohmann/json.hpp>
#include <tuple>

#include "fuzz/fuzz_support.h"
#include "shell/plugins/updater/release.h"

namespace {

using namespace quillmark::shell::updater;
using quillmark::fuzz::check;
using Json = nlohmann::json;

constexpr std::string_view kPlatform = "linux-x86_64";

auto fields(const SemanticVersion& v) {
  return std::tie(v.major, v.minor, v.patch, v.pre_release, v.build);
}
auto fields(const Release& r) {
  return std::tuple_cat(std::tie(r.version_text, r.notes, r.pub_date, r.url, r.signature),
                        fields(r.version));
}

Json rebuilt(const Release& release, bool with_platforms) {
  Json document = {{"version", release.version_text}};
  if (release.notes) document["notes"] = *release.notes;
  if (release.pub_date) document["pub_date"] = *release.pub_date;
  const Json target = {{"url", release.url}, {"signature", release.signature}};
  if (with_platforms) {
    document["platforms"] = {{std::string(kPlatform), target}};
  } else {
    document.update(target);
  }
  return document;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto release = parse_release(quillmark::fuzz::as_text(data, size), kPlatform);
  if (!release) return 0;

  auto version = parse_semantic_version(release->version.to_string());
  check(static_cast<bool>(version), "the version's own text does not parse",
        release->version.to_string());
  check(fields(*version) == fields(release->version), "the version reads back differently");

  for (bool with_platforms : {true, false}) {
    auto again = parse_release(rebuilt(*release, with_platforms).dump(), kPlatform);
    check(static_cast<bool>(again), "the rebuilt document is refused");
    check(fields(*again) == fields(*release), "the rebuilt document reads differently");
  }
  return 0;
}
