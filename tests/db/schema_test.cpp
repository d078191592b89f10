// The schema a fresh database gets, compared column by column with what the program and
// its repositories rely on, and the constraints and delete actions that come with it.

#include <gtest/gtest.h>

#include "db/connection/connection.h"
#include "db/connection/init.h"
#include "db/utils/statement.h"
#include "db_test_support.h"

namespace quillmark::db {
namespace {

using testing::RawDb;
using testing::TempDir;

// The strings are rows as RawDb::rows gives them: columns joined by "|" and SQL NULL written as
// NULL. Both lists are compared in order, so moving a column counts as a change of schema.
struct TableShape {
  std::string name;
  // PRAGMA table_info rows: "cid|name|type|notnull|dflt_value|pk".
  std::vector<std::string> columns;
  // PRAGMA foreign_key_list rows: "table|from|to|on_delete".
  std::vector<std::string> foreign_keys;
};

// The tables stand in creation order, because the test compares their names with sqlite_schema
// sorted by rowid. A table added by a migration belongs at the matching place in this list.
const std::vector<TableShape>& expected_tables() {
  // Three fields are easy to misread. A default is the SQL text of its expression, so a string
  // keeps its quotes: 'pending'. The last field is the position in the primary key, not a flag: in
  // conversation_knowledge_refs, message_id is 1 and knowledge_item_id is 2. A TEXT primary key
  // does not imply NOT NULL in SQLite, so `id` shows notnull 0.
  static const std::vector<TableShape> tables = {
      {"settings",
       {"0|key|TEXT|0|NULL|1", "1|value|TEXT|1|NULL|0", "2|updated_at|INTEGER|1|NULL|0"},
       {}},
      {"projects",
       {"0|id|TEXT|0|NULL|1", "1|user_id|TEXT|1|NULL|0", "2|name|TEXT|1|NULL|0",
        "3|description|TEXT|0|NULL|0", "4|tags|TEXT|0|NULL|0", "5|created_at|INTEGER|1|NULL|0",
        "6|updated_at|INTEGER|1|NULL|0"},
       {}},
      {"knowledge_items",
       {"0|id|TEXT|0|NULL|1", "1|user_id|TEXT|1|NULL|0", "2|title|TEXT|1|NULL|0",
        "3|content|TEXT|1|NULL|0", "4|content_hash|TEXT|1|NULL|0",
        "5|knowledge_item_type|TEXT|1|NULL|0", "6|content_format|TEXT|0|NULL|0",
        "7|source|TEXT|0|NULL|0", "8|source_type|TEXT|0|NULL|0", "9|metadata|TEXT|0|NULL|0",
        "10|tags|TEXT|0|NULL|0", "11|is_favourite|INTEGER|0|0|0", "12|created_at|INTEGER|1|NULL|0",
        "13|updated_at|INTEGER|1|NULL|0", "14|embedding_status|TEXT|1|'pending'|0",
        "15|file_id|TEXT|0|NULL|0", "16|project_id|TEXT|0|NULL|0"},
       // foreign_key_list lists the last declared key first.
       {"projects|project_id|id|SET NULL", "files|file_id|id|SET NULL"}},
      {"files",
       {"0|id|TEXT|0|NULL|1", "1|original_name|TEXT|1|NULL|0", "2|file_path|TEXT|1|NULL|0",
        "3|file_type|TEXT|1|NULL|0", "4|file_size|INTEGER|1|NULL|0", "5|mime_type|TEXT|0|NULL|0",
        "6|hash|TEXT|1|NULL|0", "7|created_at|INTEGER|1|NULL|0", "8|updated_at|INTEGER|1|NULL|0",
        "9|sync_status|TEXT|0|'pending'|0", "10|cloud_url|TEXT|0|NULL|0"},
       {}},
      {"conversations",
       {"0|id|TEXT|0|NULL|1", "1|user_id|TEXT|1|NULL|0", "2|title|TEXT|1|NULL|0",
        "3|created_at|INTEGER|1|NULL|0", "4|updated_at|INTEGER|1|NULL|0"},
       {}},
      {"messages",
       {"0|id|TEXT|0|NULL|1", "1|conversation_id|TEXT|1|NULL|0", "2|role|TEXT|1|NULL|0",
        "3|content|TEXT|1|NULL|0", "4|metadata|TEXT|0|NULL|0", "5|created_at|INTEGER|1|NULL|0"},
       {"conversations|conversation_id|id|CASCADE"}},
      {"conversation_knowledge_refs",
       {"0|conversation_id|TEXT|1|NULL|0", "1|message_id|TEXT|1|NULL|1",
        "2|knowledge_item_id|TEXT|1|NULL|2", "3|relevance_score|REAL|0|NULL|0"},
       {"knowledge_items|knowledge_item_id|id|CASCADE", "messages|message_id|id|CASCADE",
        "conversations|conversation_id|id|CASCADE"}},
      {"job_queue",
       {"0|id|TEXT|0|NULL|1", "1|user_id|TEXT|1|NULL|0", "2|job_type|TEXT|1|NULL|0",
        "3|knowledge_item_id|TEXT|0|NULL|0", "4|status|TEXT|1|NULL|0",
        "5|created_at|INTEGER|1|NULL|0", "6|updated_at|INTEGER|1|NULL|0",
        "7|error_message|TEXT|0|NULL|0"},
       {"knowledge_items|knowledge_item_id|id|SET NULL"}},
  };
  return tables;
}

// "name|table|columns", in creation order.
const std::vector<std::string> kExpectedIndexes = {
    "idx_projects_user_id|projects|user_id",
    "idx_knowledge_items_user_id|knowledge_items|user_id",
    "idx_knowledge_items_project_user|knowledge_items|project_id,user_id",
    "idx_knowledge_items_type|knowledge_items|knowledge_item_type",
    "idx_knowledge_items_embedding_status|knowledge_items|embedding_status",
    "idx_conversations_user_id|conversations|user_id",
    "idx_messages_conversation|messages|conversation_id",
    "idx_job_queue_user_id|job_queue|user_id",
    "idx_job_queue_status_user|job_queue|status,user_id",
};

// Gives each test its own freshly initialised file. Tests write through connect() and run(), which
// use the program's own connection layer, and check the outcome through a RawDb on the same file.
class SchemaTest : public ::testing::Test {
 protected:
  // Runs after the members are built, so file_ already names a path inside an existing folder. A
  // failed ASSERT here keeps the test body from running.
  void SetUp() override { ASSERT_TRUE(initialize_database(file_).ok()); }

  // A connection opened the way repositories get theirs.
  Connection connect() {
    auto connection = open_connection(file_);
    // ASSERT cannot be used here, because it returns without a value and this function returns a
    // Connection.
    EXPECT_TRUE(connection.ok());
    return std::move(connection).value();
  }

  // Runs one statement on a layer connection; answers SQLite's message, or "" on success.
  std::string run(Connection& connection, const std::string& sql) {
    // execute_batch takes the text as a whole, so `sql` may also hold several statements separated
    // by semicolons, as the seeding in the delete test does.
    auto done = connection.call([&](sqlite3* db) { return execute_batch(db, sql); });
    return done.ok() ? "" : done.error().chain();
  }

  // dir_ has to stay declared before file_: members are initialised in declaration order, and
  // file_ is computed from dir_.
  TempDir dir_;
  std::filesystem::path file_ = dir_.path() / "quillmark.sqlite";
};

TEST_F(SchemaTest, TablesColumnsKeysAndIndexesAreExactlyTheDeclaredOnes) {
  RawDb raw(file_);
  std::vector<std::string> names;
  // The expected names are taken from the same list that drives the column checks, so a table
  // missing from it fails here first.
  for (const auto& table : expected_tables()) names.push_back(table.name);
  // Automatic indexes have type 'index' and do not appear here. Sorting by rowid gives creation
  // order.
  EXPECT_EQ(raw.rows("SELECT name FROM sqlite_schema WHERE type = 'table' ORDER BY rowid"), names);

  for (const auto& table : expected_tables()) {
    SCOPED_TRACE(table.name);
    EXPECT_EQ(raw.rows("SELECT cid, name, type, \"notnull\", dflt_value, pk FROM "
                       "pragma_table_info('" +
                       table.name + "')"),
              table.columns);
    EXPECT_EQ(raw.rows("SELECT \"table\", \"from\", \"to\", on_delete FROM "
                       "pragma_foreign_key_list('" +
                       table.name + "')"),
              table.foreign_keys);
  }

  // For each index the inner query sorts the columns by their position before they are joined,
  // because column order decides which lookups an index serves: idx_knowledge_items_project_user
  // must read "project_id,user_id". The condition on sql leaves out the indexes SQLite makes for
  // primary keys.
  EXPECT_EQ(raw.rows("SELECT i.name, i.tbl_name, (SELECT group_concat(name, ',') FROM "
                     "(SELECT name FROM pragma_index_info(i.name) ORDER BY seqno)) "
                     "FROM sqlite_schema i WHERE i.type = 'index' AND i.sql IS NOT NULL "
                     "ORDER BY i.rowid"),
            kExpectedIndexes);
  // Only the declared indexes are user-made; none is unique.
  EXPECT_EQ(raw.scalar("SELECT count(*) FROM pragma_index_list('knowledge_items') "
                       "WHERE origin = 'c' AND \"unique\" = 1"),
            "0");
  EXPECT_EQ(raw.scalar("PRAGMA user_version"), "1");
  EXPECT_EQ(raw.scalar("PRAGMA journal_mode"), "wal");
}

// Ends inside the open column list. A user appends either ") VALUES (...)" or further columns
// first, such as ", is_favourite) VALUES (...)" with one more value at the end. It is a plain
// pointer, so it is wrapped in std::string before text is added to it.
constexpr const char* kInsertItem =
    "INSERT INTO knowledge_items (id, user_id, title, content, content_hash, "
    "knowledge_item_type, created_at, updated_at";

TEST_F(SchemaTest, ChecksAndDefaults) {
  // The cases share this connection and file. A refused insert leaves no row behind, so the cases
  // do not disturb one another as long as their ids differ.
  Connection connection = connect();
  struct Case {
    std::string sql;
    std::string error;  // "" when the insert must succeed
  };
  // The first item leaves is_favourite to its default, and the next two give 1, which passes, and
  // 2, which the CHECK refuses. The foreign key cases depend on the connection as well as the
  // schema: SQLite enforces foreign keys per connection, and by default does not.
  const Case cases[] = {
      {std::string(kInsertItem) + ") VALUES ('a', 'u', 't', '{}', 'h', 'note', 1, 1)", ""},
      {std::string(kInsertItem) + ", is_favourite) VALUES ('b', 'u', 't', '{}', 'h', 'note', 1, "
                                  "1, 1)",
       ""},
      {std::string(kInsertItem) + ", is_favourite) VALUES ('c', 'u', 't', '{}', 'h', 'note', 1, "
                                  "1, 2)",
       "CHECK constraint failed: is_favourite IN (0, 1)"},
      {std::string(kInsertItem) + ") VALUES ('d', 'u', NULL, '{}', 'h', 'note', 1, 1)",
       "NOT NULL constraint failed: knowledge_items.title"},
      {std::string(kInsertItem) + ", project_id) VALUES ('e', 'u', 't', '{}', 'h', 'note', 1, 1, "
                                  "'missing')",
       "FOREIGN KEY constraint failed"},
      {std::string(kInsertItem) + ", file_id) VALUES ('f', 'u', 't', '{}', 'h', 'note', 1, 1, "
                                  "'missing')",
       "FOREIGN KEY constraint failed"},
      {"INSERT INTO files (id, original_name, file_path, file_type, file_size, hash, created_at, "
       "updated_at) VALUES ('f1', 'a.png', 'files/images/a.png', 'image', 3, 'abc', 1, 1)",
       ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sql);
    // Comparing with "" covers success too, since run() returns an empty string then.
    EXPECT_EQ(run(connection, c.sql), c.error);
  }
  RawDb raw(file_);
  // Of the six item inserts only 'a' and 'b' may remain. 'a' shows the default 0 and 'b' the given
  // 1; neither insert named embedding_status or tags, so these show their default and NULL.
  EXPECT_EQ(raw.rows("SELECT id, is_favourite, embedding_status, tags FROM knowledge_items "
                     "ORDER BY id"),
            (std::vector<std::string>{"a|0|pending|NULL", "b|1|pending|NULL"}));
  EXPECT_EQ(raw.scalar("SELECT sync_status FROM files WHERE id = 'f1'"), "pending");
}

// Builds one row in each table that takes part, linked to one another, then deletes the parents
// one at a time and checks after each step what became of the rows that pointed to them.
TEST_F(SchemaTest, DeletingAProjectOrFileKeepsItemsAndClearsTheirKeys) {
  Connection connection = connect();
  // Parents come before children, since each insert is checked against its foreign keys: the item
  // needs p1 and f1, the message needs c1, and the reference row needs c1, m1 and k1. ASSERT stops
  // the test if seeding fails, because the later checks would then mean nothing.
  ASSERT_EQ(run(connection,
                "INSERT INTO projects VALUES ('p1', 'u', 'P', NULL, '[]', 1, 1);"
                "INSERT INTO files (id, original_name, file_path, file_type, file_size, hash, "
                "created_at, updated_at) VALUES ('f1', 'a', 'p', 'document', 1, 'h', 1, 1);" +
                    std::string(kInsertItem) +
                    ", project_id, file_id) VALUES ('k1', 'u', 't', '{}', 'h', 'note', 1, 1, "
                    "'p1', 'f1');"
                    "INSERT INTO conversations VALUES ('c1', 'u', 'C', 1, 1);"
                    "INSERT INTO messages VALUES ('m1', 'c1', 'user', 'hi', NULL, 1);"
                    "INSERT INTO conversation_knowledge_refs VALUES ('c1', 'm1', 'k1', 0.5);"
                    "INSERT INTO job_queue VALUES ('j1', 'u', 'embed', 'k1', 'queued', 1, 1, "
                    "NULL);"),
            "");
  RawDb raw(file_);
  const char* kItem = "SELECT id, project_id, file_id FROM knowledge_items";

  // SET NULL clears the one column that pointed to the deleted row: project_id becomes NULL while
  // file_id still holds f1.
  EXPECT_EQ(run(connection, "DELETE FROM projects WHERE id = 'p1'"), "");
  EXPECT_EQ(raw.rows(kItem), std::vector<std::string>{"k1|NULL|f1"});

  EXPECT_EQ(run(connection, "DELETE FROM files WHERE id = 'f1'"), "");
  EXPECT_EQ(raw.rows(kItem), std::vector<std::string>{"k1|NULL|NULL"});

  // The two tables that point to the item behave differently. The reference row has no meaning
  // without it and is deleted by CASCADE, whereas the job stays with its key set to NULL.
  EXPECT_EQ(run(connection, "DELETE FROM knowledge_items WHERE id = 'k1'"), "");
  EXPECT_EQ(raw.scalar("SELECT count(*) FROM conversation_knowledge_refs"), "0");
  EXPECT_EQ(raw.rows("SELECT id, knowledge_item_id FROM job_queue"),
            std::vector<std::string>{"j1|NULL"});

  // The reference row went with the item, so what this delete shows is the cascade from a
  // conversation to its messages.
  EXPECT_EQ(run(connection, "DELETE FROM conversations WHERE id = 'c1'"), "");
  EXPECT_EQ(raw.scalar("SELECT count(*) FROM messages"), "0");
}

}  // namespace
}  // namespace quillmark::db
