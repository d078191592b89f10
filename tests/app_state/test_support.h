#pragma once
// Helpers for the state tests: a temporary folder, captured log records and a keyring
// that seals the same way every time.

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

#include "common/log.h"
#include "common/secrets/sealing.h"
#include "support/temp_home.h"

namespace quillmark::testing {

// "[target][LEVEL] message" for every record written while it lives.
class LogCapture {
 public:
  LogCapture() {
    id_ = log::add_sink([this](std::string_view line) {
      std::lock_guard lock(mutex_);
      // Drop the "[date][time]" stamp.
      lines_.emplace_back(line.substr(line.find('[', line.find('[', 1) + 1)));
    });
  }
  ~LogCapture() { log::remove_sink(id_); }
  std::vector<std::string> lines() const {
    log::flush();
    std::lock_guard lock(mutex_);
    return lines_;
  }
  bool contains(std::string_view text) const {
    for (const auto& line : lines()) {
      if (line.find(text) != std::string::npos) return true;
    }
    return false;
  }

 private:
  int id_ = 0;
  mutable std::mutex mutex_;
  std::vector<std::string> lines_;
};

// Key 0x07.., nonces counting up from zero: exact texts.
inline std::shared_ptr<const secrets::Keyring> fixed_keyring() {
  secrets::Key key;
  key.fill(7);
  auto counter = std::make_shared<unsigned char>(0);
  return std::make_shared<const secrets::Keyring>(std::vector<secrets::Key>{key},
                                                  [counter](std::span<unsigned char> nonce) {
                                                    std::fill(nonce.begin(), nonce.end(), 0);
                                                    nonce[0] = (*counter)++;
                                                  });
}

}  // namespace quillmark::testing
