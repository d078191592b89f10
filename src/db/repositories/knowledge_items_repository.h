#pragma once
// The repository over knowledge_items. One object per command call: it holds its own
// connection (and worker thread), which closes when the repository is dropped. Every
// operation queries by the user's id, except update, which names the row by its id alone
// after the caller's lookup by id and user has found it.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/result.h"
#include "contracts/file/file_model.h"
#include "contracts/knowledge_item/knowledge_item.h"
#include "contracts/knowledge_item/requests.h"
#include "db/connection/connection.h"
#include "db/connection/transaction.h"
#include "db/repositories/column_table.h"
#include "db/utils/statement.h"

namespace quillmark::db {

inline constexpr std::string_view kKnowledgeItemsTarget =
    "db::repositories::knowledge_items_repository";

// The sixteen knowledge_items columns the program reads and writes (all but the unused
// `tags`), in the model's field order; an update writes all but id, user_id,
// knowledge_item_type and created_at.
const ColumnTable<contracts::KnowledgeItemModel>& knowledge_item_columns();

// The SELECT of those columns that every knowledge-item read starts with.
extern const std::string kKnowledgeItemsBaseSelect;

// Columns 0 to 15 of a row to the model; the first column that cannot be read fails it.
Result<contracts::KnowledgeItemModel> map_knowledge_item_row(const Statement& row);

// The statement and values find_many runs; every value is bound, the order clause comes
// from a fixed table. `now` is the clock reading for the time windows.
struct FindManyQuery {
  std::string sql;
  std::vector<Value> values;
};
FindManyQuery build_find_many_query(const std::string& user_id, std::optional<std::uint64_t> limit,
                                    std::optional<std::uint64_t> offset,
                                    const std::optional<contracts::KnowledgeItemFilters>& filters,
                                    std::int64_t now);

struct KnowledgeItemWithFileModel {
  contracts::KnowledgeItemModel item;
  std::optional<contracts::FileModel> file;
};

class KnowledgeItemsRepository {
 public:
  // A new connection to `database`; the error carries no context of its own.
  static Result<KnowledgeItemsRepository> open(const DatabaseLocation& database);
  explicit KnowledgeItemsRepository(Connection connection) : connection_(std::move(connection)) {}

  Result<std::vector<contracts::KnowledgeItemModel>> find_many(
      const std::string& user_id, std::optional<std::uint64_t> limit,
      std::optional<std::uint64_t> offset,
      const std::optional<contracts::KnowledgeItemFilters>& filters);
  Result<std::int64_t> count(const std::string& user_id);
  Result<std::vector<contracts::KnowledgeItemModel>> find_by_embedding_status(
      const std::string& user_id, const std::string& status);

  Status insert(const contracts::KnowledgeItemModel& model);
  Result<std::optional<contracts::KnowledgeItemModel>> find_by_id(const std::string& user_id,
                                                                  const std::string& id);
  Status remove(const std::string& user_id, const std::string& id);
  // Sets the model's updated_at to now, then writes twelve columns by id.
  Status update(contracts::KnowledgeItemModel& model);
  Result<std::optional<KnowledgeItemWithFileModel>> find_by_id_with_file(const std::string& user_id,
                                                                         const std::string& id);

  // Holds the write lock until committed: the command's lookup and its write in between
  // see no other call's change.
  Result<Transaction> begin_immediate() {
    return Transaction::begin_immediate(connection_, kKnowledgeItemsTarget);
  }

 private:
  Connection connection_;
};

}  // namespace quillmark::db
