#pragma once
// Plain SQLite access to a database file, beside the layer under test: to set up rows and
// files and to look at what the program stored.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <string>
#include <vector>

namespace quillmark::testing {

// A parameter that binds SQL NULL.
inline const std::string kNull = "\x01NULL";

class RawDb {
 public:
  explicit RawDb(const std::filesystem::path& file) {
    if (sqlite3_open(file.c_str(), &db_) != SQLITE_OK) ADD_FAILURE() << sqlite3_errmsg(db_);
    // The program's own connection may still be closing after its reply: wait for it, as
    // the program's connections do, instead of failing with "database is locked".
    sqlite3_busy_timeout(db_, 5000);
  }
  ~RawDb() { sqlite3_close_v2(db_); }
  RawDb(const RawDb&) = delete;
  RawDb& operator=(const RawDb&) = delete;

  // Runs `sql`: without parameters any number of statements, with them one statement
  // with text parameters ?1..?n (kNull binds NULL).
  void exec(const std::string& sql, const std::vector<std::string>& params = {}) {
    if (params.empty()) {
      char* message = nullptr;
      if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
        ADD_FAILURE() << sql << ": " << (message ? message : "?");
      }
      sqlite3_free(message);
      return;
    }
    sqlite3_stmt* stmt = prepare(sql, params);
    if (stmt == nullptr) return;
    int rc = sqlite3_step(stmt);
    if (rc != SQLITE_DONE && rc != SQLITE_ROW) ADD_FAILURE() << sql << ": " << sqlite3_errmsg(db_);
    sqlite3_finalize(stmt);
  }

  // Every row, each column as text ("NULL" for NULL), joined by "|".
  std::vector<std::string> rows(const std::string& sql,
                                const std::vector<std::string>& params = {}) {
    std::vector<std::string> out;
    sqlite3_stmt* stmt = prepare(sql, params);
    if (stmt == nullptr) return out;
    while (sqlite3_step(stmt) == SQLITE_ROW) {
      std::string row;
      for (int i = 0; i < sqlite3_column_count(stmt); ++i) {
        if (i) row += "|";
        const auto* text = sqlite3_column_text(stmt, i);
        row += text ? std::string(reinterpret_cast<const char*>(text),
                                  static_cast<std::size_t>(sqlite3_column_bytes(stmt, i)))
                    : "NULL";
      }
      out.push_back(row);
    }
    sqlite3_finalize(stmt);
    return out;
  }

  std::string scalar(const std::string& sql, const std::vector<std::string>& params = {}) {
    auto all = rows(sql, params);
    return all.empty() ? "<no row>" : all.front();
  }

  sqlite3* get() const { return db_; }

 private:
  sqlite3_stmt* prepare(const std::string& sql, const std::vector<std::string>& params) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK) {
      ADD_FAILURE() << sql << ": " << sqlite3_errmsg(db_);
      return nullptr;
    }
    for (std::size_t i = 0; i < params.size(); ++i) {
      if (params[i] == kNull) {
        sqlite3_bind_null(stmt, static_cast<int>(i + 1));
      } else {
        sqlite3_bind_text(stmt, static_cast<int>(i + 1), params[i].c_str(), -1, SQLITE_TRANSIENT);
      }
    }
    return stmt;
  }

  sqlite3* db_ = nullptr;
};

}  // namespace quillmark::testing
