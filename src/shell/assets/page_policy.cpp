/*
 * Builds a page's policy header while rewriting the page itself, so that the two carry the same
 * nonces. The configured text is parsed into an ordered list of directives, the placeholders in
 * the document are swapped for random numbers, and those numbers plus the hashes are merged into
 * the list before it is joined into one string. The caller must send the document as it stands
 * after the call; the earlier text would not match the header.
 */
#include "shell/assets/page_policy.h"

#include <sys/random.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <random>
#include <utility>
#include <vector>

namespace quillmark::shell::assets {
namespace {

struct Directive {
  std::string name;
  std::vector<std::string> sources;
};

std::string_view trim(std::string_view s) {
  const auto space = [](char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
  };
  while (!s.empty() && space(s.front())) s.remove_prefix(1);
  while (!s.empty() && space(s.back())) s.remove_suffix(1);
  return s;
}

std::vector<Directive> parse_policy(std::string_view policy) {
  std::vector<Directive> directives;
  std::size_t start = 0;
  // When no ";" is left, end is the size and start becomes size + 1, which ends the loop. Empty
  // pieces, such as the one after a closing ";", are skipped.
  while (start <= policy.size()) {
    std::size_t end = policy.find(';', start);
    if (end == std::string_view::npos) end = policy.size();
    std::string_view text = trim(policy.substr(start, end - start));
    start = end + 1;
    if (text.empty()) continue;

    Directive directive;
    std::size_t word_start = 0;
    bool first = true;
    while (word_start <= text.size()) {
      std::size_t word_end = text.find(' ', word_start);
      if (word_end == std::string_view::npos) word_end = text.size();
      std::string_view word = text.substr(word_start, word_end - word_start);
      word_start = word_end + 1;
      if (word.empty()) continue;
      if (first) {
        directive.name = word;
        first = false;
      } else {
        directive.sources.emplace_back(word);
      }
    }
    auto same = std::find_if(directives.begin(), directives.end(),
                             [&](const Directive& d) { return d.name == directive.name; });
    // "script-src a; img-src b; script-src c" becomes "script-src c; img-src b".
    if (same != directives.end()) {
      same->sources = std::move(directive.sources);
    } else {
      directives.push_back(std::move(directive));
    }
  }
  return directives;
}

std::uint64_t random_u64() {
  std::uint64_t value = 0;
  auto* out = reinterpret_cast<unsigned char*>(&value);
  std::size_t filled = 0;
  // getrandom may give fewer bytes than asked or be interrupted by a signal, so the loop goes on
  // until all 8 are filled.
  while (filled < sizeof value) {
    const ssize_t got = getrandom(out + filled, sizeof value - filled, 0);
    if (got > 0) {
      filled += static_cast<std::size_t>(got);
    } else if (got < 0 && errno != EINTR) {
      // No getrandom on this kernel: the library's device-backed source instead.
      std::random_device device;
      return (static_cast<std::uint64_t>(device()) << 32) | device();
    }
  }
  return value;
}

// Replaces each placeholder with a fresh number; returns the numbers in document order.
std::vector<std::uint64_t> fill_nonces(std::string& document, std::string_view placeholder) {
  std::vector<std::uint64_t> nonces;
  std::size_t at = 0;
  while ((at = document.find(placeholder, at)) != std::string::npos) {
    const std::uint64_t nonce = random_u64();
    const std::string text = std::to_string(nonce);
    document.replace(at, placeholder.size(), text);
    // Steps over the inserted digits, whose length differs from the placeholder's, so the search
    // resumes in untouched text.
    at += text.size();
    nonces.push_back(nonce);
  }
  return nonces;
}

void extend(std::vector<Directive>& directives, std::string_view name,
            const std::vector<std::uint64_t>& nonces, const std::vector<std::string_view>& hashes) {
  // With nothing to add, the directive stays as configured and is not created. This matters
  // because browsers ignore 'unsafe-inline' in a list that holds a nonce or a hash.
  if (nonces.empty() && hashes.empty()) return;
  auto found = std::find_if(directives.begin(), directives.end(),
                            [&](const Directive& d) { return d.name == name; });
  if (found == directives.end()) {
    directives.push_back(Directive{std::string(name), {}});
    // push_back may move the elements, so the iterator is taken anew.
    found = directives.end() - 1;
  }
  auto& sources = found->sources;
  // A directive of its own takes the place of default-src for that kind of resource, so a new list
  // without 'self' would no longer cover files from the page's own origin.
  if (std::find(sources.begin(), sources.end(), "'self'") == sources.end()) {
    sources.emplace_back("'self'");
  }
  for (std::uint64_t nonce : nonces) sources.push_back("'nonce-" + std::to_string(nonce) + "'");
  for (std::string_view hash : hashes) sources.emplace_back(hash);
}

}  // namespace

std::string page_policy(std::string_view configured, const PolicyHashList& hashes,
                        std::string& document) {
  std::vector<Directive> directives = parse_policy(configured);

  std::vector<std::string_view> script_hashes;
  std::vector<std::string_view> style_hashes;
  for (const PolicyHash& hash : hashes) {
    (hash.kind == PolicyHash::Kind::Script ? script_hashes : style_hashes).push_back(hash.source);
  }
  const auto script_nonces = fill_nonces(document, kScriptNoncePlaceholder);
  extend(directives, "script-src", script_nonces, script_hashes);
  const auto style_nonces = fill_nonces(document, kStyleNoncePlaceholder);
  extend(directives, "style-src", style_nonces, style_hashes);

  std::string header;
  for (const Directive& directive : directives) {
    if (!header.empty()) header += "; ";
    header += directive.name;
    for (const std::string& source : directive.sources) {
      header += ' ';
      header += source;
    }
  }
  return header;
}

}  // namespace quillmark::shell::assets
