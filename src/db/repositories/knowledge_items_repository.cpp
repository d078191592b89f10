#include "db/repositories/knowledge_items_repository.h"

#include "common/log.h"
#include "db/repositories/files_repository.h"
#include "db/repositories/row_debug.h"
#include "db/repositories/value_helpers.h"
#include "db/utils/repository_call.h"
#include "db/utils/time.h"

namespace quillmark::db {
namespace {

using contracts::KnowledgeItemFilters;
using contracts::KnowledgeItemModel;

constexpr std::string_view kTarget = kKnowledgeItemsTarget;

// The statements keep the layout they are logged with.
const std::string kInsertSql = "INSERT INTO knowledge_items (\n            " +
                               knowledge_item_columns().list("", "            ", {6, 12}) +
                               "\n        ) VALUES (\n            " +
                               knowledge_item_columns().placeholders() + "\n        )";

const std::string kUpdateSql = "UPDATE knowledge_items SET\n            " +
                               knowledge_item_columns().assignments("            ", {2, 6, 10}) +
                               knowledge_item_columns().where_id("\n         ");

// The item's columns, then its file's (from column knowledge_item_columns().size() on).
const std::string kWithFileSelect =
    "SELECT\n           " + knowledge_item_columns().list("ki.", "           ", {4, 8, 12}) +
    ",\n           " + file_columns().list("f.", "           ", {4}) +
    "\n         FROM knowledge_items ki\n"
    "         LEFT JOIN files f ON ki.file_id = f.id";

// A tag matches an element of the metadata's tag list exactly, ASCII letters without regard
// to case, so the tag's own "%", "_" and "\" are escaped for LIKE.
std::string like_literal(std::string_view tag) {
  // For example, the tag "50%_off" becomes "50\%\_off" and then matches just that text. The result
  // works only in a LIKE that names the backslash as its ESCAPE character.
  std::string pattern;
  pattern.reserve(tag.size());
  for (char c : tag) {
    if (c == '%' || c == '_' || c == '\\') pattern.push_back('\\');
    pattern.push_back(c);
  }
  return pattern;
}

// Maps the requested order to one of a few fixed clauses. The caller's text is compared but never
// copied into the SQL, which matters because a sort order cannot be bound as a value.
std::string sort_clause(const std::optional<KnowledgeItemFilters>& filters) {
  // Null when there are no filters at all; the sort order inside the filters may be absent too.
  const std::optional<std::string>* sort = filters ? &filters->sort_order : nullptr;
  if (sort != nullptr && sort->has_value()) {
    const std::string& order = **sort;
    if (order == "recent") return "ORDER BY created_at DESC";
    if (order == "oldest") return "ORDER BY created_at ASC";
    if (order == "updated") return "ORDER BY updated_at DESC";
    if (order == "alphabetical") return "ORDER BY title ASC";
    if (order == "alphabetical-desc") return "ORDER BY title DESC";
  }
  // Reached without filters, without a sort order, and with an order that is not known, so an
  // unknown name gives the default listing and no error.
  return "ORDER BY updated_at DESC";
}

std::string join(const std::vector<std::string>& parts, std::string_view separator) {
  std::string out;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (i != 0) out += separator;
    out += parts[i];
  }
  return out;
}

}  // namespace

const ColumnTable<KnowledgeItemModel>& knowledge_item_columns() {
  using M = KnowledgeItemModel;
  static const ColumnTable<M> table{"KnowledgeItemModel",
                                    {
                                        column<&M::id>("id"),
                                        column<&M::user_id>("user_id"),
                                        column<&M::title>("title", kUpdated),
                                        column<&M::content>("content", kUpdated),
                                        column<&M::content_hash>("content_hash", kUpdated),
                                        column<&M::knowledge_item_type>("knowledge_item_type"),
                                        column<&M::content_format>("content_format", kUpdated),
                                        column<&M::source>("source", kUpdated),
                                        column<&M::source_type>("source_type", kUpdated),
                                        column<&M::metadata>("metadata", kUpdated),
                                        column<&M::is_favourite>("is_favourite", kUpdated),
                                        column<&M::created_at>("created_at"),
                                        column<&M::updated_at>("updated_at", kUpdated),
                                        column<&M::embedding_status>("embedding_status", kUpdated),
                                        column<&M::file_id>("file_id", kUpdated),
                                        column<&M::project_id>("project_id", kUpdated),
                                    }};
  return table;
}

const std::string kKnowledgeItemsBaseSelect =
    "SELECT \n            " + knowledge_item_columns().list("", "            ", {6, 12}) +
    "\n         FROM knowledge_items";

Result<KnowledgeItemModel> map_knowledge_item_row(const Statement& row) {
  return knowledge_item_columns().read(row);
}

// Conditions and values grow side by side. The marks are plain "?", which SQLite numbers from left
// to right, so each value has to be pushed in the order in which its mark appears in the final
// text: the user, the filters, the limit, the offset. `now` is passed in, so the result depends on
// the arguments alone.
FindManyQuery build_find_many_query(const std::string& user_id, std::optional<std::uint64_t> limit,
                                    std::optional<std::uint64_t> offset,
                                    const std::optional<KnowledgeItemFilters>& filters,
                                    std::int64_t now) {
  FindManyQuery query;
  // The user condition is always present, so the WHERE clause is never empty and a listing stays
  // within one user's items.
  std::vector<std::string> conditions{"user_id = ?"};
  query.values.push_back(user_id);
  if (filters) {
    if (filters->knowledge_item_type) {
      conditions.emplace_back("knowledge_item_type = ?");
      query.values.push_back(*filters->knowledge_item_type);
    }
    if (filters->is_favourite) {
      conditions.emplace_back("is_favourite = ?");
      query.values.push_back(bool_value(*filters->is_favourite));
    }
    // An empty project id means no project filter, not items without a project.
    if (filters->project_id && !filters->project_id->empty()) {
      conditions.emplace_back("project_id = ?");
      query.values.push_back(*filters->project_id);
    }
    if (filters->filter_type) {
      const std::string& window = *filters->filter_type;
      // Stays empty for "starred" and for an unknown window; the latter adds no condition.
      std::optional<std::int64_t> seconds;
      // The windows are fixed lengths of 7, 30 and 90 days in seconds, not calendar units.
      if (window == "week") seconds = 604800;
      if (window == "month") seconds = 2592000;
      if (window == "quarter") seconds = 7776000;
      if (seconds) {
        conditions.emplace_back("created_at >= ?");
        // With `now` at 1000000000, "week" binds 999395200, and an item created in exactly that
        // second is still included.
        query.values.push_back(integer_value(now - *seconds));
      } else if (window == "starred") {
        // Needs no value. It is joined with AND to an explicit favourite filter, so asking for
        // "starred" and for non-favourites together matches nothing.
        conditions.emplace_back("is_favourite = 1");
      }
    }
    // An empty tag list is skipped as well; it would otherwise leave an empty pair of parentheses
    // in the SQL.
    if (filters->tags && !filters->tags->empty()) {
      std::vector<std::string> matches;
      for (const auto& tag : *filters->tags) {
        // The doubled backslash is C++ escaping: SQLite sees ESCAPE '\'. Each tag adds one mark
        // and one value, in the same order.
        matches.emplace_back("value LIKE ? ESCAPE '\\'");
        query.values.push_back(like_literal(tag));
      }
      // Only well-formed metadata is looked into; a broken document matches no tag.
      conditions.push_back(
          "EXISTS (SELECT 1 FROM json_each(CASE WHEN json_valid(metadata) THEN metadata END, "
          "'$.tags') WHERE type = 'text' AND (" +
          join(matches, " OR ") + "))");
    }
  }
  query.sql = std::string(kKnowledgeItemsBaseSelect) + " WHERE " + join(conditions, " AND ") + " " +
              sort_clause(filters);
  // An offset alone pages over an unlimited list (LIMIT -1 is SQLite's "no limit").
  if (limit || offset) {
    // SQLite's grammar has no OFFSET without a LIMIT. An offset of 20 alone therefore gives "LIMIT
    // ? OFFSET ?" with -1 and 20, and a limit of 10 alone gives "LIMIT ?" with 10.
    query.sql += " LIMIT ?";
    query.values.push_back(integer_value(limit ? static_cast<std::int64_t>(*limit) : -1));
  }
  if (offset) {
    query.sql += " OFFSET ?";
    query.values.push_back(integer_value(static_cast<std::int64_t>(*offset)));
  }
  return query;
}

Result<KnowledgeItemsRepository> KnowledgeItemsRepository::open(const DatabaseLocation& database) {
  QM_TRY_ASSIGN(Connection connection, get_connection(database));
  return KnowledgeItemsRepository(std::move(connection));
}

// Logs the request as it came in, before the filters are turned into SQL. No matching item gives
// an empty list, not an error.
Result<std::vector<KnowledgeItemModel>> KnowledgeItemsRepository::find_many(
    const std::string& user_id, std::optional<std::uint64_t> limit,
    std::optional<std::uint64_t> offset, const std::optional<KnowledgeItemFilters>& filters) {
  log::debug(kTarget, "Attempting to find many knowledge_items for user: " + user_id +
                          " with limit: " + debug_optional(limit) +
                          ", offset: " + debug_optional(offset) + " and filters: " +
                          (filters ? "Some(" + contracts::debug_text(*filters) + ")" : "None"));
  return connection_
      .call([&](sqlite3* db) -> Result<std::vector<KnowledgeItemModel>> {
        // The clock is read when the job runs, so a time window is measured from the moment of the
        // query.
        FindManyQuery query =
            build_find_many_query(user_id, limit, offset, filters, now_unix_seconds());
        QM_TRY_ASSIGN(auto rows, query_rows<KnowledgeItemModel>(
                                     db, kTarget, query.sql, query.values, map_knowledge_item_row));
        log::debug(kTarget,
                   "Successfully retrieved " + std::to_string(rows.size()) + " knowledge_items");
        return rows;
      })
      .context("Failed to find many knowledge_items.");
}

Result<std::int64_t> KnowledgeItemsRepository::count(const std::string& user_id) {
  log::debug(kTarget, "Attempting to count total number of knowledge_items for user: " + user_id);
  return connection_
      .call([&](sqlite3* db) -> Result<std::int64_t> {
        // Counts all of the user's items, so it can be larger than a filtered or paged listing.
        // COUNT(*) gives one row even when nothing matches, so a user without items gets 0.
        return query_one<std::int64_t>(
            db, kTarget, "SELECT COUNT(*) FROM knowledge_items WHERE user_id = ?1", {user_id},
            [](const Statement& row) { return row.column_int64(0); });
      })
      .context("Failed to execute count");
}

Result<std::vector<KnowledgeItemModel>> KnowledgeItemsRepository::find_by_embedding_status(
    const std::string& user_id, const std::string& status) {
  log::debug(kTarget, "Attempting to find knowledge_items for user: " + user_id +
                          " by embedding status: " + status);
  return connection_
      .call([&](sqlite3* db) -> Result<std::vector<KnowledgeItemModel>> {
        // The statement has no ORDER BY, so callers cannot rely on the order of the items.
        std::string sql = std::string(kKnowledgeItemsBaseSelect) +
                          " WHERE user_id = ?1 AND embedding_status = ?2";
        return query_rows<KnowledgeItemModel>(db, kTarget, sql, {user_id, status},
                                              map_knowledge_item_row);
      })
      .context("Failed to execute find_by_embedding_status");
}

Status KnowledgeItemsRepository::insert(const KnowledgeItemModel& model) {
  return connection_
      .call([&](sqlite3* db) -> Status {
        log::debug(kTarget, "Attempting to insert knowledge_item: " +
                                knowledge_item_columns().debug_text(model));
        QM_TRY(execute_write(db, kTarget, kInsertSql, knowledge_item_columns().values(model),
                             "knowledge_item insert successful, "));
        return {};
      })
      .context("Failed to execute insert");
}

Result<std::optional<KnowledgeItemModel>> KnowledgeItemsRepository::find_by_id(
    const std::string& user_id, const std::string& id) {
  log::debug(kTarget, "Attempting to find knowledge_item by id: " + id + " for user: " + user_id);
  return connection_
      .call([&](sqlite3* db) -> Result<std::optional<KnowledgeItemModel>> {
        // The user is part of the condition, so an item of another user looks the same as one that
        // does not exist.
        std::string sql =
            std::string(kKnowledgeItemsBaseSelect) + " WHERE id = ?1 AND user_id = ?2";
        // The values follow the marks, the id before the user, which is the reverse of the
        // method's parameters.
        QM_TRY_ASSIGN(auto row, first_row(db, kTarget, sql, {id, user_id}));
        if (!row) {
          log::debug(kTarget, "No knowledge_item found with id: " + id + " for user: " + user_id);
          return std::optional<KnowledgeItemModel>();
        }
        const Statement& statement = *row;
        // Written before the mapping, so the raw row is passed to the log even when one of its
        // columns then fails to convert.
        log::debug(kTarget, "Found knowledge_item: " + debug_row(statement));
        QM_TRY_ASSIGN(KnowledgeItemModel model, map_knowledge_item_row(statement));
        return std::optional<KnowledgeItemModel>(std::move(model));
      })
      .context("Failed to execute find_by_id");
}

Status KnowledgeItemsRepository::remove(const std::string& user_id, const std::string& id) {
  log::debug(kTarget, "Attempting to delete document with id: " + id + " for user: " + user_id);
  return connection_
      .call([&](sqlite3* db) -> Status {
        // Both the id and the user have to match; the id of another user's item deletes nothing.
        QM_TRY(execute_write(db, kTarget,
                             "DELETE FROM knowledge_items WHERE id = ?1 AND user_id = ?2",
                             {id, user_id}, "knowledge_item deletion successful, "));
        return {};
      })
      .context("Failed to execute delete");
}

Status KnowledgeItemsRepository::update(KnowledgeItemModel& model) {
  model.updated_at = now_unix_seconds();
  return connection_
      .call([model](sqlite3* db) -> Status {
        log::debug(kTarget, "Executing update for knowledge_item: " +
                                knowledge_item_columns().debug_text(model));
        QM_TRY(execute_write(db, kTarget, kUpdateSql, knowledge_item_columns().update_values(model),
                             "knowledge_item update successful, "));
        return {};
      })
      .context("Failed to execute update");
}

Result<std::optional<KnowledgeItemWithFileModel>> KnowledgeItemsRepository::find_by_id_with_file(
    const std::string& user_id, const std::string& id) {
  log::debug(kTarget, "Attempting to find knowledge item by id: " + id + " for user: " + user_id);
  return connection_
      .call([&](sqlite3* db) -> Result<std::optional<KnowledgeItemWithFileModel>> {
        std::string sql = std::string(kWithFileSelect) + " WHERE ki.id = ?1 AND ki.user_id = ?2";
        QM_TRY_ASSIGN(auto row, first_row(db, kTarget, sql, {id, user_id}));
        if (!row) {
          log::debug(kTarget, "No knowledge item found with id: " + id + " for user: " + user_id);
          return std::optional<KnowledgeItemWithFileModel>();
        }
        const Statement& statement = *row;
        log::debug(kTarget, "Found knowledge_item: " + debug_row(statement));
        KnowledgeItemWithFileModel found;
        QM_TRY_ASSIGN(found.item, map_knowledge_item_row(statement));
        // The file's columns follow the item's; its id comes first.
        const int file_first = static_cast<int>(knowledge_item_columns().size());
        auto file_id = statement.column_optional_text(file_first);
        if (!file_id) {
          log::error(kTarget, "Failed to get file_id from row: " + file_id.error().chain());
        } else if (file_id->has_value()) {
          QM_TRY_ASSIGN(found.file, map_file_row(statement, file_first));
        }
        return std::optional<KnowledgeItemWithFileModel>(std::move(found));
      })
      .context("Failed to execute find by id with file");
}

}  // namespace quillmark::db
