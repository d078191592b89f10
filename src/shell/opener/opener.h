#pragma once
// The system's opener of addresses, as the App provides it.

#include <string>

#include "common/result.h"

namespace quillmark::shell {

class Opener {
 public:
  virtual ~Opener() = default;
  // Hands `url` to the system's default handler; the caller has checked the scope.
  virtual Status open_url(const std::string& url) = 0;
};

}  // namespace quillmark::shell
