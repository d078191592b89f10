#pragma once
// Writes the embedded table as C++: the streams go into one binary file that the source
// pulls in with the assembler's .incbin (fast to compile even for megabytes), the maps
// and hash lists become constant arrays, and one function returns the table.

#include <filesystem>
#include <string>

#include "asset_bundle.h"
#include "common/result.h"

namespace quillmark::tools::asset_gen {

struct SourceOptions {
  std::string function_name;  // in namespace quillmark::shell::assets
  std::string header;         // included first, declares the function; may be empty
};

Status write_table(const AssetBundle& bundle, const SourceOptions& options,
                   const std::filesystem::path& source_path,
                   const std::filesystem::path& blob_path);

}  // namespace quillmark::tools::asset_gen
