// Build step: turns the front-end directory into the generated source of the embedded
// asset table.
//   qm_asset_gen --dist DIR --source OUT.cpp --blob OUT.bin --function NAME [--header H]

#include <cstdio>
#include <string>
#include <string_view>

#include "asset_bundle.h"
#include "table_source.h"

// Gathers the options, builds the whole bundle in memory and only then writes, so an unreadable
// front end leaves the output files untouched. Exit code 2 means a bad command line, 1 a failure
// while bundling or writing.
int main(int argc, char** argv) {
  using namespace quillmark::tools::asset_gen;
  std::string dist, source, blob;
  SourceOptions options;
  // Options are read in pairs. A last flag without a value is not looked at: with --dist d
  // --source, argc is 4, the loop ends at i = 3 and source stays empty, which the check below
  // reports.
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string_view flag = argv[i];
    const std::string value = argv[i + 1];
    if (flag == "--dist")
      dist = value;
    else if (flag == "--source")
      source = value;
    else if (flag == "--blob")
      blob = value;
    else if (flag == "--function")
      options.function_name = value;
    else if (flag == "--header")
      options.header = value;
    else {
      std::fprintf(stderr, "qm_asset_gen: unknown option %s\n", argv[i]);
      return 2;
    }
  }
  if (dist.empty() || source.empty() || blob.empty() || options.function_name.empty()) {
    std::fprintf(stderr,
                 "usage: qm_asset_gen --dist DIR --source OUT.cpp --blob OUT.bin "
                 "--function NAME [--header HEADER]\n");
    return 2;
  }
  auto bundle = bundle_directory(dist);
  if (!bundle) {
    std::fprintf(stderr, "qm_asset_gen: %s\n", bundle.error().chain().c_str());
    return 1;
  }
  if (auto written = write_table(*bundle, options, source, blob); !written) {
    std::fprintf(stderr, "qm_asset_gen: %s\n", written.error().chain().c_str());
    return 1;
  }
  return 0;
}
