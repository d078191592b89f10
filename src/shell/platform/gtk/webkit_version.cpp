/*
 * Checks the WebKitGTK library loaded at run time, which may differ from the headers used in the
 * build, and returns an error text naming both the needed and the found version.
 */
#include "shell/platform/gtk/webkit_version.h"

#include <webkit2/webkit2.h>

#include <string>

namespace quillmark::shell::platform {

Status check_webkit_version() {
  constexpr unsigned kMajor = 2, kMinor = 40;
  unsigned major = webkit_get_major_version();
  unsigned minor = webkit_get_minor_version();
  // The minor number counts only for an equal major: 2.38 fails, 2.40 and 3.0 pass.
  if (major > kMajor || (major == kMajor && minor >= kMinor)) return {};
  return Error("Quillmark needs WebKitGTK " + std::to_string(kMajor) + "." +
               std::to_string(kMinor) + " or newer; this system has " + std::to_string(major) +
               "." + std::to_string(minor) + "." + std::to_string(webkit_get_micro_version()) +
               ". Please update the webkit2gtk-4.1 package.");
}

}  // namespace quillmark::shell::platform
