// A second process for the database tests: `sqlite_exec FILE SQL` opens FILE the way any
// SQLite program would, with no busy timeout, runs SQL and prints the first column of each
// row on its own line. Exit code 0 on success; 1 with SQLite's message on standard error.

#include <sqlite3.h>

#include <cstdio>

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fputs("usage: sqlite_exec FILE SQL\n", stderr);
    return 2;
  }
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(argv[1], &db, SQLITE_OPEN_READWRITE, nullptr);
  char* error = nullptr;
  if (rc == SQLITE_OK) {
    auto print_first_column = [](void*, int columns, char** values, char**) {
      std::puts(columns > 0 && values[0] != nullptr ? values[0] : "NULL");
      return 0;
    };
    rc = sqlite3_exec(db, argv[2], print_first_column, nullptr, &error);
  }
  if (rc != SQLITE_OK) {
    std::fprintf(stderr, "%s\n", error != nullptr ? error : sqlite3_errmsg(db));
  }
  sqlite3_free(error);
  sqlite3_close(db);
  return rc == SQLITE_OK ? 0 : 1;
}
