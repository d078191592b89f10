#include <sqlite3.h>

#include "db/connection/connection.h"

// The vector extension's entry point, exported by vec0.so.
extern "C" int sqlite3_vec_init(sqlite3* db, char** error_message, const sqlite3_api_routines* api);

namespace quillmark::db {

void register_vector_extension() {
  // SQLite keeps each entry point once; the result code tells nothing we could act on.
  sqlite3_auto_extension(reinterpret_cast<void (*)()>(&sqlite3_vec_init));
}

Result<Connection> get_connection(const DatabaseLocation& database) {
  register_vector_extension();
  return open_connection(database.file);
}

}  // namespace quillmark::db
