#include "common/fatal.h"

#include <cstdio>
#include <cstdlib>

#include "common/log.h"

namespace quillmark {

void fatal(std::string_view message) {
  log::flush();  // every record written before the stop is kept
  std::fflush(stdout);
  std::fwrite(message.data(), 1, message.size(), stderr);
  std::fputc('\n', stderr);
  std::fflush(stderr);
  std::_Exit(101);
}

}  // namespace quillmark
