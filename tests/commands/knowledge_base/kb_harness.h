#pragma once
// Runs the knowledge-base commands through the real dispatcher against a real database
// file. One temporary data folder (XDG_DATA_HOME, where add_file keeps its copies) and one
// initialised database serve the whole test process; tests keep apart by using user ids
// of their own.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "commands/files/register.h"
#include "commands/knowledge_item/register.h"
#include "commands/projects/register.h"
#include "contracts/support/uuid_v7.h"
#include "db/connection/init.h"
#include "dispatch/command_table.h"
#include "support/answer.h"
#include "support/raw_db.h"
#include "support/temp_home.h"

namespace quillmark::testing {

struct Reply {
  bool ok = false;
  std::string text;  // the JSON text on success, the error text on failure

  nlohmann::json json() const { return nlohmann::json::parse(text); }
};

inline std::ostream& operator<<(std::ostream& out, const Reply& reply) {
  return out << (reply.ok ? "ok: " : "error: ") << reply.text;
}

class KbEnvironment {
 public:
  static KbEnvironment& get() {
    static KbEnvironment environment;
    return environment;
  }

  const std::filesystem::path& data_home() const { return data_home_; }
  const std::filesystem::path& app_data() const { return app_data_; }
  const std::filesystem::path& database() const { return database_; }
  const dispatch::CommandTable& table() const { return table_; }

 private:
  KbEnvironment() {
    data_home_ = home_.root() / "data";
    app_data_ = home_.app_data();
    database_ = app_data_ / "quillmark.sqlite";
    auto status = db::initialize_database(database_);
    if (!status) {
      ADD_FAILURE() << status.error().chain();
      std::abort();
    }
    const db::DatabaseLocation location{database_};
    commands::register_knowledge_item_commands(table_, location);
    commands::register_projects_commands(table_, location);
    commands::register_files_commands(table_, location);
  }
  quillmark::testing::TempHome home_;
  std::filesystem::path data_home_, app_data_, database_;
  dispatch::CommandTable table_;
};

// Hands `command` with the payload given as JSON text (a key sent twice keeps its last
// value, as the page's parsed arguments do) to the dispatcher; reply_of waits for its answer.
inline std::optional<AnswerWait> dispatch_call(const std::string& command,
                                               const std::string& payload_json) {
  shell::Invoke invoke;
  invoke.command = command;
  invoke.payload = nlohmann::json::parse(payload_json);
  invoke.webview_label = "main";
  return send_call(std::move(invoke), [](shell::Invoke&& call) {
    return KbEnvironment::get().table().dispatch(std::move(call));
  });
}

inline Reply reply_of(std::optional<AnswerWait>& answer) {
  if (!answer) return {false, "not dispatched"};
  shell::InvokeResponse response = answer->get();
  return {response.kind == shell::InvokeResponse::Kind::Json, response.text};
}

// Calls `command` and waits for the one answer.
inline Reply call(const std::string& command, const std::string& payload_json = "{}") {
  auto answer = dispatch_call(command, payload_json);
  return reply_of(answer);
}

// Dispatches every call before waiting for any, so they run at once; the answers in order.
inline std::vector<Reply> call_together(
    const std::vector<std::pair<std::string, nlohmann::json>>& calls) {
  std::vector<std::optional<AnswerWait>> pending;
  for (const auto& [command, payload] : calls)
    pending.push_back(dispatch_call(command, payload.dump()));
  std::vector<Reply> answers;
  for (auto& answer : pending) answers.push_back(reply_of(answer));
  return answers;
}

inline Reply call(const std::string& command, const nlohmann::json& payload) {
  return call(command, payload.dump());
}

// A user id no other test uses.
inline std::string fresh_user() { return "user-" + contracts::new_uuid_v7(); }

// The shared database, opened beside the commands.
class KbDb : public RawDb {
 public:
  KbDb() : RawDb(KbEnvironment::get().database()) {}
};

// Stores an item row directly, with the times and texts a test needs.
struct SeedItem {
  std::string id = contracts::new_uuid_v7();
  std::string user_id;
  std::string title = "title";
  std::string kind = "note";
  std::string content = "{}";
  std::string metadata = R"({"description":null,"tags":[],"projectName":null,"isStarred":false})";
  bool favourite = false;
  std::int64_t created_at = 1000;
  std::int64_t updated_at = 1000;
  std::string project_id = kNull;
  std::string file_id = kNull;
  std::string embedding_status = "pending";
};

inline void seed(RawDb& db, const SeedItem& item) {
  db.exec(
      "INSERT INTO knowledge_items (id, user_id, title, content, content_hash, "
      "knowledge_item_type, metadata, is_favourite, created_at, updated_at, embedding_status, "
      "file_id, project_id) VALUES (?1, ?2, ?3, ?4, 'h', ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12)",
      {item.id, item.user_id, item.title, item.content, item.kind, item.metadata,
       item.favourite ? "1" : "0", std::to_string(item.created_at), std::to_string(item.updated_at),
       item.embedding_status, item.file_id, item.project_id});
}

inline std::string tags_metadata(const std::vector<std::string>& tags) {
  return nlohmann::json{
      {"description", nullptr}, {"tags", tags}, {"projectName", nullptr}, {"isStarred", false}}
      .dump();
}

// The titles of a reply's item list, in order.
inline std::vector<std::string> titles(const Reply& reply) {
  std::vector<std::string> out;
  if (!reply.ok) return {"<error: " + reply.text + ">"};
  for (const auto& item : reply.json()) out.push_back(item["title"].get<std::string>());
  return out;
}

}  // namespace quillmark::testing
