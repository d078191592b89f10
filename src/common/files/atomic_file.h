#pragma once
// Replaces a file's content so that a crash or a full disk never leaves it half written:
// the text goes to a new file beside it, is flushed to disk, then renamed over it. Each
// write also removes the temporary files that killed writes left in the same folder, and
// start-up does the same in the folders the program writes.

#include <sys/types.h>

#include <filesystem>
#include <string_view>

#include "common/result.h"

namespace quillmark::files {

// The cause of a failure is the file system's description. The file gets `mode` less the
// umask, as a plain create would.
Status replace_file(const std::filesystem::path& file, std::string_view text, mode_t mode = 0666);

// Removes the temporary files of replace_file in `folder` whose writer has ended (a write
// killed before its rename). Those of this process, or of a process still running, stay:
// their write may be under way.
void remove_stale_temp_files(const std::filesystem::path& folder);

}  // namespace quillmark::files
