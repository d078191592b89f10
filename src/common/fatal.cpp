#include "common/fatal.h"

#include <cstdio>
#include <cstdlib>

namespace quillmark {

void fatal(std::string_view message) {
  std::fflush(stdout);
  std::fwrite(message.data(), 1, message.size(), stderr);
  std::fputc('\n', stderr);
  std::fflush(stderr);
  std::_Exit(101);
}

}  // namespace quillmark
