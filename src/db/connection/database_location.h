#pragma once
// Where the program's database file is. The start-up wiring finds it once and hands it to
// the database's start-up and, through their registration, to the commands that open
// repositories on it.

#include <filesystem>

namespace quillmark::db {

struct DatabaseLocation {
  // The database file; empty when the app data folder could not be found, which the
  // database's start-up refuses, ending the program before any command runs.
  std::filesystem::path file;
};

}  // namespace quillmark::db
