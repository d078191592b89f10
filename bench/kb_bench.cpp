// Latency of the knowledge-base commands through the dispatcher, beside the floors measured
// in the same run on the same database file:
//   (a) the same SQL on an already open connection (prepare, bind, step, finalize);
//   (b) what each call needs by hand with plain SQLite on one thread: open with the same
//       flags and busy timeout, prepare, bind, step, finalize, close; taken once with floor
//       a's connection open beside it and once with no other connection to the file at all.
// Every connection, the floors' too, loads the vector extension, as the program's do. The
// rows a writing case adds are taken out after it, so every case and round reads the same
// data.
// Usage: kb_bench [items=100000] [iterations=100] [rounds=3]
//        kb_bench --generate FILE ITEMS   (a database for the page benchmark; prints JSON)
//        kb_bench --floors FILE ITERATIONS [CASE]  (cases, payloads, floors a and b, as JSON;
//                                                   ITERATIONS 0: cases and payloads alone)

#include <sqlite3.h>
#include <stdlib.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <future>
#include <random>
#include <string>
#include <thread>
#include <tuple>
#include <type_traits>
#include <vector>

#include "commands/knowledge_item/model_building.h"
#include "commands/knowledge_item/register.h"
#include "common/log.h"
#include "common/runtime.h"
#include "contracts/support/uuid_v7.h"
#include "db/connection/connection.h"
#include "db/connection/init.h"
// Builds of the program that held the file open or parked connection threads (measured as
// "before" in README.md) have these; the current one has neither.
#if __has_include("db/connection/held_file.h")
#include "db/connection/held_file.h"
// Set only when the header exists, so one source builds against trees with and without a held
// file. It guards the bodies of the two hold lambdas in run, which are otherwise empty.
#define QM_BENCH_HELD_FILE 1
#endif
#if __has_include("db/connection/lent_thread.h")
#include "db/connection/lent_thread.h"
// Makes dispatch_and_wait wait for the connection thread to finish, since in such a build the
// reply comes before the close.
#define QM_BENCH_LENT_THREADS 1
#endif
#include "db/repositories/knowledge_items_repository.h"
#include "db/utils/time.h"
#include "dispatch/command_table.h"

namespace quillmark::bench {
namespace {

using json = nlohmann::json;
using Clock = std::chrono::steady_clock;

// Where the report goes: the process's standard output is the log's, as in the program.
FILE* report_to = stdout;

// The attribute lets the compiler check the arguments against the format, as it does for printf.
// Flushing after each call shows progress during long runs and leaves nothing buffered if check
// ends the process.
__attribute__((format(printf, 1, 2))) void report(const char* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  std::vfprintf(report_to, format, arguments);
  va_end(arguments);
  std::fflush(report_to);
}

// Items are dealt to the users in turn, so 100000 items give each user 10000, and the measured
// user holds a tenth of the table.
constexpr int kUsers = 10;
constexpr int kProjectsPerUser = 5;
// NOMUTEX drops SQLite's per-connection lock, so a connection opened with these flags must not be
// used by two threads at once. The benchmark opens one for each thread that needs it.
constexpr int kBenchOpenFlags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_URI |
                                SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_EXRESCODE;
// Fourteen entries, matching the random() % 14 draws in generate; a change of length must be made
// there too.
const char* kTags[] = {"rust", "go",    "web",  "db",     "linux", "ops",   "api",
                       "ci",   "cloud", "perf", "design", "notes", "infra", "sec"};

// Accepts OK, DONE and ROW, so one helper serves open, prepare, exec and step. Any other code ends
// the process, because a figure taken after a failed statement would mean nothing.
void check(int rc, sqlite3* db, const char* what) {
  if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW) {
    std::fprintf(stderr, "%s: %s\n", what, sqlite3_errmsg(db));
    std::exit(1);
  }
}

// Binds the layer's values the way the statement helper does.
void bind_values(sqlite3_stmt* stmt, const std::vector<db::Value>& values) {
  // SQLite numbers parameters from 1, so values[0] goes to ?1. The order of the vector must
  // therefore follow the numbering in the SQL. A value that is neither text nor a 64-bit integer
  // is bound as NULL, which is how db::Value() is used here.
  for (std::size_t i = 0; i < values.size(); ++i) {
    int index = static_cast<int>(i + 1);
    const auto& value = values[i];
    if (const auto* text = std::get_if<std::string>(&value)) {
      // TRANSIENT makes SQLite copy the text before the call returns, so the caller's strings need
      // not outlive the binding. The length is given, so a zero byte inside the text does not cut
      // it short.
      sqlite3_bind_text(stmt, index, text->data(), static_cast<int>(text->size()),
                        SQLITE_TRANSIENT);
    } else if (const auto* number = std::get_if<std::int64_t>(&value)) {
      sqlite3_bind_int64(stmt, index, *number);
    } else {
      sqlite3_bind_null(stmt, index);
    }
  }
}

// Prepares, binds and steps through every row, reading each column as the layer does.
// Returns the number of rows.
std::size_t run_sql(sqlite3* db, const std::string& sql, const std::vector<db::Value>& values) {
  sqlite3_stmt* stmt = nullptr;
  check(sqlite3_prepare_v2(db, sql.c_str(), static_cast<int>(sql.size()), &stmt, nullptr), db,
        "prepare");
  bind_values(stmt, values);
  std::size_t bytes = 0;
  std::size_t rows = 0;
  int rc;
  while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    ++rows;
    for (int i = 0; i < sqlite3_column_count(stmt); ++i) {
      // Text is copied into a string so that the floor pays for the allocation a caller would
      // need. Other columns are read as integers, and NULL reads as 0. The byte sum exists only to
      // give the reads a use.
      if (sqlite3_column_type(stmt, i) == SQLITE_TEXT) {
        bytes += std::string(reinterpret_cast<const char*>(sqlite3_column_text(stmt, i)),
                             static_cast<std::size_t>(sqlite3_column_bytes(stmt, i)))
                     .size();
      } else {
        bytes += static_cast<std::size_t>(sqlite3_column_int64(stmt, i));
      }
    }
  }
  // The loop ends on the first code other than ROW. DONE passes here, while a busy or constraint
  // error stops the run, so a count is returned only for a statement that ran to its end.
  check(rc, db, "step");
  sqlite3_finalize(stmt);
  asm volatile("" : : "g"(bytes) : "memory");  // keeps the column reads
  return rows;
}

// The first column of the first row, as an integer.
std::int64_t scalar(sqlite3* db, const char* sql) {
  sqlite3_stmt* stmt = nullptr;
  check(sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr), db, "prepare");
  check(sqlite3_step(stmt), db, "step");
  std::int64_t value = sqlite3_column_int64(stmt, 0);
  sqlite3_finalize(stmt);
  return value;
}

// Items come after this rowid once a writing case has started; remove_items_after takes
// them out again.
std::int64_t last_item_rowid(sqlite3* db) {
  return scalar(db, "SELECT coalesce(max(rowid), 0) FROM knowledge_items");
}

void remove_items_after(sqlite3* db, std::int64_t rowid) {
  run_sql(db, "DELETE FROM knowledge_items WHERE rowid > ?1", {rowid});
}

// The busy timeout and foreign-key enforcement are settings of the connection and are not stored
// in the file, so each open must apply them again; that work is part of floor b. The caller owns
// the handle and closes it.
sqlite3* open_like_the_program(const std::filesystem::path& file) {
  sqlite3* db = nullptr;
  check(sqlite3_open_v2(file.c_str(), &db, kBenchOpenFlags, nullptr), db, "open");
  sqlite3_busy_timeout(db, 5000);
  int enabled = 0;
  sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_FKEY, 1, &enabled);
  return db;
}

// Runs `once(i)`; its duration ends at the time point it returns, if it returns one.
template <class F>
double time_once(F& once, int i) {
  auto start = Clock::now();
  // The choice is made at compile time from the return type. dispatch_and_wait(...).at gives a
  // time point, which leaves out the wake-up of the waiting thread. For other callables the clock
  // is read after the call, so destroying its locals counts too.
  if constexpr (std::is_same_v<decltype(once(i)), Clock::time_point>) {
    auto end = once(i);
    return std::chrono::duration<double, std::micro>(end - start).count();
  } else {
    once(i);
    return std::chrono::duration<double, std::micro>(Clock::now() - start).count();
  }
}

// Takes its own copy because it sorts. There must be at least one sample. With an even count it
// takes the upper of the two middle values: for 100 samples that is index 50, the 51st smallest.
double median_us(std::vector<double> samples) {
  std::sort(samples.begin(), samples.end());
  return samples[samples.size() / 2];
}

// Times each call separately, and the median then ignores a few slow outliers. The warm-up is a
// twentieth of the iterations but at least 3: 100 gives 5, and 20 gives 3. It fills caches before
// the first sample and passes the same low indexes that the samples start with.
template <class F>
double measure(int iterations, F&& once) {
  for (int i = 0; i < std::max(3, iterations / 20); ++i) once(i);  // warm-up
  std::vector<double> samples;
  samples.reserve(static_cast<std::size_t>(iterations));
  for (int i = 0; i < iterations; ++i) samples.push_back(time_once(once, i));
  return median_us(std::move(samples));
}

template <class A, class B, class C>
std::tuple<double, double, double> measure_interleaved(int iterations, A&& a, B&& b, C&& c) {
  for (int i = 0; i < std::max(3, iterations / 20); ++i) {
    a(i);
    b(i);
    c(i);
  }
  std::vector<double> samples[3];
  for (int i = 0; i < iterations; ++i) {
    samples[0].push_back(time_once(a, i));
    samples[1].push_back(time_once(b, i));
    samples[2].push_back(time_once(c, i));
  }
  return {median_us(samples[0]), median_us(samples[1]), median_us(samples[2])};
}

// The moment the reply reached the responder: the command's latency ends there, not when
// the waiting thread has woken up.
struct Answer {
  std::string text;
  Clock::time_point at;
  Clock::time_point closed;  // the command's connection has closed, after the reply
};

// Turns the responder callback into a blocking call: dispatch, then wait on the future. The
// promise is shared because the responder may still be inside set_value when this function has its
// answer and returns. Any reply that is not JSON ends the process, so errors are never timed as
// results.
Answer dispatch_and_wait(const dispatch::CommandTable& table, const std::string& command,
                         const json& payload) {
  auto answer = std::make_shared<std::promise<Answer>>();
  auto future = answer->get_future();
  shell::Invoke invoke;
  invoke.command = command;
  invoke.payload = payload;
  invoke.responder = shell::Responder([answer](shell::InvokeResponse response) {
    // The clock is read first, before the text is moved and the waiting thread woken.
    auto at = Clock::now();
    if (response.kind != shell::InvokeResponse::Kind::Json) {
      std::fprintf(stderr, "%s failed: %s\n", "command", response.text.c_str());
      std::exit(1);
    }
    answer->set_value(Answer{std::move(response.text), at, {}});
  });
#ifdef QM_BENCH_LENT_THREADS
  // Read before dispatch, since the command's own connection must not be in the baseline. The loop
  // below ends when the count has fallen back to this number.
  std::size_t connections_before = db::detail::lent_threads();
#endif
  table.dispatch(std::move(invoke));
  Answer reply = future.get();
#ifdef QM_BENCH_LENT_THREADS
  // That build's connection closed on its own thread after the reply; the command's cost
  // runs until then.
  while (db::detail::lent_threads() > connections_before) std::this_thread::yield();
  reply.closed = Clock::now();
#else
  reply.closed = reply.at;  // the connection has closed before the reply
#endif
  return reply;
}

// Item and project ids are kept for user 0 alone, as that is the user being measured.
struct Generated {
  std::vector<std::string> user_ids;
  std::vector<std::string> first_user_items;
  std::vector<std::string> first_user_projects;
};

// Draws come from the caller's generator, so adding or removing one shifts every value after it.
// Ids and times come from outside the generator and differ between runs even with the same seed.
Generated generate(const std::filesystem::path& file, int items, std::mt19937& random) {
  sqlite3* db = open_like_the_program(file);
  // One transaction covers all the inserts. Without it each row would commit on its own, and
  // filling a large table would take far longer.
  check(sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr), db, "begin");
  Generated out;
  std::vector<std::vector<std::string>> projects(kUsers);
  for (int u = 0; u < kUsers; ++u) {
    out.user_ids.push_back("bench-user-" + std::to_string(u));
    for (int p = 0; p < kProjectsPerUser; ++p) {
      std::string id = contracts::new_uuid_v7();
      projects[u].push_back(id);
      run_sql(db,
              "INSERT INTO projects (id, user_id, name, created_at, updated_at) VALUES (?1, ?2, "
              "?3, 1, 1)",
              {id, out.user_ids[u], "Project " + std::to_string(p)});
    }
  }
  out.first_user_projects = projects[0];
  std::int64_t now = db::now_unix_seconds();
  sqlite3_stmt* insert = nullptr;
  std::string sql(
      "INSERT INTO knowledge_items (id, user_id, title, content, content_hash, "
      "knowledge_item_type, "
      "content_format, source, source_type, metadata, is_favourite, created_at, updated_at, "
      "embedding_status, file_id, project_id) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, "
      "?11, "
      "?12, ?13, ?14, ?15, ?16)");
  // Prepared once and reused for each item; only the bindings change between rows.
  check(sqlite3_prepare_v2(db, sql.c_str(), -1, &insert, nullptr), db, "prepare insert");
  for (int i = 0; i < items; ++i) {
    // Item 23 goes to user 3, for example. Every user's items are thus spread evenly through the
    // table and not stored as one block.
    int user = i % kUsers;
    contracts::CreateKnowledgeItemRequest request;
    request.user_id = out.user_ids[user];
    request.knowledge_item_type = static_cast<contracts::KnowledgeItemType>(random() % 8);
    request.title = "Item " + std::to_string(random() % 1000000) + " about " + kTags[random() % 14];
    request.description = "A generated description for item " + std::to_string(i);
    // The number of tags is drawn once, in the loop's initialiser, and lies between 1 and 4. Tags
    // are drawn independently, so an item can carry the same one twice.
    for (unsigned t = 0, n = 1 + random() % 4; t < n; ++t)
      request.tags.push_back(kTags[random() % 14]);
    // Content is 200 to 599 characters long, so row sizes vary.
    request.content_data.content = std::string(200 + random() % 400, 'x');
    request.content_data.language = "rust";
    request.content_data.format = "markdown";
    request.content_data.url = "https://example.com/" + std::to_string(i);
    // About one item in five has no project. The others get one of the same user's five, so the
    // project filter matches roughly 16% of the user's items: four fifths divided by five.
    if (random() % 5 != 0) request.project_id = projects[user][random() % kProjectsPerUser];
    // Creation times are spread over the last 365 days, so the week, month and quarter filters
    // each select a different share of the rows.
    std::int64_t created = now - static_cast<std::int64_t>(random() % (365 * 86400));
    auto model =
        commands::knowledge_item_model_from_request(request, contracts::new_uuid_v7(), created);
    // Up to a day after creation, so that sorting by update time does not simply repeat the
    // creation order.
    model.updated_at = created + static_cast<std::int64_t>(random() % 86400);
    model.is_favourite = random() % 10 == 0;
    if (user == 0) out.first_user_items.push_back(model.id);
    // The order must match ?1 to ?16 in the statement above. Optional fields become NULL when
    // empty, but source_type and metadata are dereferenced untested, so the model builder has to
    // set both for these requests. The fifteenth value, file_id, is left NULL.
    std::vector<db::Value> values{
        model.id,
        model.user_id,
        model.title,
        model.content,
        model.content_hash,
        model.knowledge_item_type,
        model.content_format ? db::Value(*model.content_format) : db::Value(),
        model.source ? db::Value(*model.source) : db::Value(),
        *model.source_type,
        *model.metadata,
        std::int64_t{model.is_favourite ? 1 : 0},
        model.created_at,
        model.updated_at,
        model.embedding_status,
        db::Value(),
        model.project_id ? db::Value(*model.project_id) : db::Value()};
    bind_values(insert, values);
    check(sqlite3_step(insert), db, "insert");
    // A statement that has been stepped must be reset before it can be bound again. Reset keeps
    // the old bindings, which does no harm because all sixteen are written for each row.
    sqlite3_reset(insert);
  }
  sqlite3_finalize(insert);
  check(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), db, "commit");
  sqlite3_close_v2(db);
  return out;
}

struct Case {
  std::string name;
  bool list_or_count;
  std::function<json(int)> payload;
  std::function<std::pair<std::string, std::vector<db::Value>>(int)> sql;
  bool writes = false;  // adds rows, which are taken out after it

  // Maps by name: "list recent week" becomes get_knowledge_items, "count" becomes
  // get_knowledge_items_count, and any other name is already the command. A new list case must
  // therefore start with "list".
  std::string command() const {
    if (name.starts_with("list")) return "get_knowledge_items";
    return name == "count" ? "get_knowledge_items_count" : name;
  }
};

}  // namespace

// The measured cases: list pages for every sort order (the second page and the user's last
// page, as deep as a page goes at any size), the first page under every filter, count, get
// and create, each with its command payload and its SQL for the floors. `user_items` is
// how many items the user holds.
std::vector<Case> make_cases(const std::string& user, const std::vector<std::string>& item_ids,
                             const std::string& project_id, std::size_t user_items) {
  std::vector<Case> cases;
  auto add_list = [&](const std::string& name, const json& filters, std::uint64_t offset) {
    json payload = {{"userId", user}, {"limit", 20}, {"offset", offset}, {"filters", filters}};
    auto parsed = contracts::read_knowledge_item_filters(filters).value();
    cases.push_back({name, true, [payload](int) { return payload; },
                     [user, parsed, offset](int) {
                       auto query = db::build_find_many_query(user, 20, offset, parsed,
                                                              db::now_unix_seconds());
                       return std::make_pair(query.sql, query.values);
                     }});
  };
  const char* sorts[] = {"recent", "oldest", "updated", "alphabetical", "alphabetical-desc"};
  for (const char* sort : sorts) {
    add_list(std::string("list ") + sort, {{"sortOrder", sort}}, 20);
    add_list(std::string("list ") + sort + " last page", {{"sortOrder", sort}}, user_items - 20);
  }
  const std::pair<const char*, json> filters[] = {
      {"favourites", {{"isFavourite", true}}},
      {"project", {{"projectId", project_id}}},
      {"week", {{"filterType", "week"}}},
      {"month", {{"filterType", "month"}}},
      {"quarter", {{"filterType", "quarter"}}},
      {"tags", {{"tags", {"rust", "go"}}}},
      {"type+quarter+tags",
       {{"knowledgeItemType", "note"}, {"filterType", "quarter"}, {"tags", {"rust", "go"}}}},
  };
  for (const auto& [name, filter] : filters) {
    json with_sort = filter;
    with_sort["sortOrder"] = "recent";
    add_list(std::string("list recent ") + name, with_sort, 0);
  }
  cases.push_back({"count", true,
                   [user](int) {
                     return json{{"userId", user}};
                   },
                   [user](int) {
                     return std::make_pair(
                         std::string("SELECT COUNT(*) FROM knowledge_items WHERE user_id = ?1"),
                         std::vector<db::Value>{user});
                   }});
  auto ids = std::make_shared<const std::vector<std::string>>(item_ids);
  cases.push_back({"get_knowledge_item", false,
                   [user, ids](int i) {
                     return json{{"userId", user}, {"id", (*ids)[(i * 7919) % ids->size()]}};
                   },
                   [user, ids](int i) {
                     return std::make_pair(
                         std::string(db::kKnowledgeItemsBaseSelect) +
                             " WHERE id = ?1 AND user_id = ?2",
                         std::vector<db::Value>{(*ids)[(i * 7919) % ids->size()], user});
                   }});
  json create_request = {{"userId", user},
                         {"knowledgeItemType", "note"},
                         {"title", "Created"},
                         {"tags", {"rust", "bench"}},
                         {"content", std::string(400, 'c')},
                         {"format", "markdown"},
                         {"description", "made by the benchmark"}};
  cases.push_back(
      {"create_knowledge_item", false,
       [create_request](int) {
         return json{{"request", create_request}};
       },
       [create_request](int) {
         auto request = contracts::read_create_knowledge_item_request(create_request).value();
         auto model = commands::knowledge_item_model_from_request(request, contracts::new_uuid_v7(),
                                                                  db::now_unix_seconds());
         std::vector<db::Value> values{model.id,
                                       model.user_id,
                                       model.title,
                                       model.content,
                                       model.content_hash,
                                       model.knowledge_item_type,
                                       *model.content_format,
                                       db::Value(),
                                       *model.source_type,
                                       *model.metadata,
                                       std::int64_t{0},
                                       model.created_at,
                                       model.updated_at,
                                       model.embedding_status,
                                       db::Value(),
                                       db::Value()};
         return std::make_pair(
             std::string("INSERT INTO knowledge_items (\n            id, user_id, title, "
                         "content, content_hash, knowledge_item_type, content_format,\n    "
                         "        source, source_type, metadata, is_favourite, created_at, "
                         "updated_at,\n            embedding_status, file_id, project_id\n "
                         "       ) VALUES (\n            ?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, "
                         "?9, ?10, ?11, ?12, ?13, ?14, ?15, ?16\n        )"),
             values);
       },
       true});

  return cases;
}

// The database for the page benchmark: prepared as the program does, then filled.
int generate_only(const std::filesystem::path& file, int items) {
  // Must come first, because generate only inserts rows and expects the tables to exist.
  if (auto status = db::initialize_database(file); !status) {
    std::fprintf(stderr, "%s\n", status.error().chain().c_str());
    return 1;
  }
  std::mt19937 random(42);
  Generated data = generate(file, items, random);
  // Takes at most 200 ids; the minimum keeps the end iterator inside the vector for a small
  // database.
  std::vector<std::string> some_items(
      data.first_user_items.begin(),
      data.first_user_items.begin() + std::min<std::size_t>(data.first_user_items.size(), 200));
  report("%s\n", json{{"userId", data.user_ids[0]},
                      {"itemIds", some_items},
                      {"projectId", data.first_user_projects[0]},
                      {"userItems", data.first_user_items.size()}}
                     .dump()
                     .c_str());
  return 0;
}

// The floors for the page benchmark, on a file that --generate made: for each case its
// command, the payloads the page sends in turn, the rows its query returns and the medians
// of floor a and floor b alone (no other connection to the file), in microseconds, as JSON;
// with no iterations only the cases and their payloads. A writing case's rows are taken
// out after it.
int floors_only(const std::filesystem::path& file, int iterations, const char* only) {
  sqlite3* db = open_like_the_program(file);
  auto column = [db](const std::string& sql) {
    std::vector<std::string> out;
    sqlite3_stmt* stmt = nullptr;
    check(sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr), db, "prepare");
    while (sqlite3_step(stmt) == SQLITE_ROW) {
      out.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
    }
    sqlite3_finalize(stmt);
    return out;
  };
  const std::string user = "bench-user-0";
  auto item_ids = column("SELECT id FROM knowledge_items WHERE user_id = '" + user +
                         "' ORDER BY rowid LIMIT 200");
  auto project_ids =
      column("SELECT id FROM projects WHERE user_id = '" + user + "' ORDER BY rowid LIMIT 1");
  auto user_items = column("SELECT count(*) FROM knowledge_items WHERE user_id = '" + user + "'");
  std::vector<Case> cases =
      make_cases(user, item_ids, project_ids.at(0), std::stoul(user_items.at(0)));
  json out = json::array();
  for (const Case& c : cases) {
    if (only != nullptr && c.name != only) continue;
    json payloads = json::array();
    for (int i = 0; i < 50; ++i) payloads.push_back(c.payload(i));
    json entry = {
        {"name", c.name}, {"command", c.command()}, {"writes", c.writes}, {"payloads", payloads}};
    if (iterations == 0) {  // the cases alone: none of their SQL runs
      out.push_back(std::move(entry));
      continue;
    }
    const std::int64_t written_after = last_item_rowid(db);
    std::vector<double> floor_a, floor_b;
    std::size_t rows = 0;
    int warm_up = std::max(3, iterations / 20);
    for (int i = -warm_up; i < iterations; ++i) {
      auto [sql, values] = c.sql(i < 0 ? -i : i);
      auto start = Clock::now();
      rows = run_sql(db, sql, values);
      if (i >= 0)
        floor_a.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
    }
    sqlite3_close_v2(db);
    for (int i = -warm_up; i < iterations; ++i) {
      auto [sql, values] = c.sql(i < 0 ? -i : i);
      auto start = Clock::now();
      sqlite3* alone = open_like_the_program(file);
      run_sql(alone, sql, values);
      sqlite3_close_v2(alone);
      if (i >= 0)
        floor_b.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
    }
    db = open_like_the_program(file);
    if (c.writes) remove_items_after(db, written_after);
    if (c.list_or_count && rows == 0) {
      std::fprintf(stderr, "%s returns no rows\n", c.name.c_str());
      return 1;
    }
    entry["rows"] = rows;
    entry["floorA"] = median_us(floor_a);
    entry["floorB"] = median_us(floor_b);
    out.push_back(std::move(entry));
  }
  sqlite3_close_v2(db);
  report("%s\n", out.dump().c_str());
  return 0;
}

int run(int argc, char** argv) {
  db::register_vector_extension();  // on every connection from here, as in the program
  if (argc == 4 && std::string(argv[1]) == "--generate") {
    return generate_only(argv[2], std::atoi(argv[3]));
  }
  if ((argc == 4 || argc == 5) && std::string(argv[1]) == "--floors") {
    return floors_only(argv[2], std::atoi(argv[3]), argc == 5 ? argv[4] : nullptr);
  }
  int items = argc > 1 ? std::atoi(argv[1]) : 100000;
  int iterations = argc > 2 ? std::atoi(argv[2]) : 100;
  int rounds = argc > 3 ? std::max(1, std::atoi(argv[3])) : 3;

  std::string pattern = (std::filesystem::temp_directory_path() / "qm-bench-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) return 1;
  std::filesystem::path root = pattern;
  setenv("XDG_DATA_HOME", (root / "data").c_str(), 1);
  std::filesystem::path file = root / "data" / "com.quillmark.app" / "quillmark.sqlite";

  // Log records go to the program's own sinks: standard output (here a file, the report
  // keeps the terminal) twice and the log file once.
  report_to = fdopen(dup(STDOUT_FILENO), "w");
  if (report_to == nullptr || !std::freopen((root / "stdout.txt").c_str(), "w", stdout)) return 1;
  if (auto started = log::start_standard_sinks(root / "logs", "Quillmark"); !started) {
    std::fprintf(stderr, "%s\n", started.error().chain().c_str());
    return 1;
  }
  const db::DatabaseLocation database{file};
  if (auto status = db::initialize_database(file); !status) {
    std::fprintf(stderr, "%s\n", status.error().chain().c_str());
    return 1;
  }

  std::mt19937 random(42);
  auto start = Clock::now();
  Generated data = generate(file, items, random);
  report("generated %d items over %d users (%zu for the measured user) in %.1f s\n", items, kUsers,
         data.first_user_items.size(), std::chrono::duration<double>(Clock::now() - start).count());

  dispatch::CommandTable table;
  commands::register_knowledge_item_commands(table, database);
  const std::string user = data.user_ids[0];

  std::vector<Case> cases = make_cases(user, data.first_user_items, data.first_user_projects[0],
                                       data.first_user_items.size());

  // Floor a's connection. It is open while floor a and floor b held are taken, and closed
  // while the command and floor b alone are, so that these see the file as the program does
  // (the command) or as nothing else holds it (floor b alone).
  sqlite3* open_db = nullptr;
  auto open_floor_a = [&] {
    open_db = open_like_the_program(file);
    run_sql(open_db, "SELECT COUNT(*) FROM projects", {});  // a read maps the WAL index
  };
  auto close_floor_a = [&] {
    sqlite3_close_v2(open_db);
    open_db = nullptr;
  };
  // The program's own hold on the file (where this build has one) goes for floor b alone.
  auto release_program_hold = [] {
#ifdef QM_BENCH_HELD_FILE
    db::release_database_file();
#endif
  };
  auto restore_program_hold = [&file] {
#ifdef QM_BENCH_HELD_FILE
    db::hold_database_file(std::move(*db::HeldFile::open(file)));
#endif
  };
  open_floor_a();

  // QM_BENCH_PROFILE=<case name>: only our path for that case, for a profiler to watch.
  if (const char* only = std::getenv("QM_BENCH_PROFILE"); only != nullptr) {
    for (const auto& c : cases) {
      if (c.name != only) continue;
      std::string command = c.command();
      report("%s: %.1f us\n", only, measure(iterations, [&](int i) {
               return dispatch_and_wait(table, command, c.payload(i)).at;
             }));
      report("floor b alone: %.1f us\n", measure(iterations, [&](int i) {
               auto [sql, values] = c.sql(i);
               sqlite3* db = open_like_the_program(file);
               run_sql(db, sql, values);
               sqlite3_close_v2(db);
             }));
    }
    return 0;
  }

  if (std::getenv("QM_BENCH_BREAKDOWN") != nullptr) {
    dispatch::CommandTable noop;
    noop.add("noop", [](const shell::Invoke&) -> Result<dispatch::Reply> {
      return dispatch::Reply::null();
    });
    report("dispatch of a no-op: %.1f us\n", measure(iterations, [&](int) {
             return dispatch_and_wait(noop, "noop", json::object()).at;
           }));
    report("repository open+drop: %.1f us\n", measure(iterations, [&](int) {
             auto repository = db::KnowledgeItemsRepository::open(database);
           }));
    auto repository = db::KnowledgeItemsRepository::open(database);
    report("count on an open repository: %.1f us\n",
           measure(iterations, [&](int) { (void)repository->count(user); }));
    report("open+count+drop, no dispatcher: %.1f us\n", measure(iterations, [&](int) {
             auto fresh = db::KnowledgeItemsRepository::open(database);
             (void)fresh->count(user);
           }));
    report("open+count+drop on the runtime: %.1f us\n", measure(iterations, [&](int) {
             std::promise<void> done;
             runtime::spawn([&] {
               {
                 auto fresh = db::KnowledgeItemsRepository::open(database);
                 (void)fresh->count(user);
               }  // closed before the answer, as in a command
               done.set_value();
             });
             done.get_future().get();
           }));
    report("count on a new plain thread (open, count, close): %.1f us\n",
           measure(iterations, [&](int) {
             std::thread([&] {
               sqlite3* fresh = open_like_the_program(file);
               run_sql(fresh, "SELECT COUNT(*) FROM knowledge_items WHERE user_id = ?1", {user});
               sqlite3_close_v2(fresh);
             }).join();
           }));
    auto parsed = contracts::read_knowledge_item_filters(json{{"sortOrder", "recent"}}).value();
    report("find_many on an open repository: %.1f us\n",
           measure(iterations, [&](int) { (void)repository->find_many(user, 20, 20, parsed); }));
    report("open+find_many+drop, no dispatcher: %.1f us\n", measure(iterations, [&](int) {
             auto fresh = db::KnowledgeItemsRepository::open(database);
             (void)fresh->find_many(user, 20, 20, parsed);
           }));
    report("open+find_many+drop on the runtime: %.1f us\n", measure(iterations, [&](int) {
             std::promise<void> done;
             runtime::spawn([&] {
               {
                 auto fresh = db::KnowledgeItemsRepository::open(database);
                 (void)fresh->find_many(user, 20, 20, parsed);
               }
               done.set_value();
             });
             done.get_future().get();
           }));
    json list_payload = {
        {"userId", user}, {"limit", 20}, {"offset", 20}, {"filters", {{"sortOrder", "recent"}}}};
    report("the whole command through the dispatcher: %.1f us\n", measure(iterations, [&](int) {
             return dispatch_and_wait(table, "get_knowledge_items", list_payload).at;
           }));
    auto query = db::build_find_many_query(user, 20, 20, parsed, db::now_unix_seconds());
    report("floor b on a new thread: %.1f us\n", measure(iterations, [&](int) {
             std::thread([&] {
               sqlite3* fresh = open_like_the_program(file);
               run_sql(fresh, query.sql, query.values);
               sqlite3_close_v2(fresh);
             }).join();
           }));
    report("floor b on this thread: %.1f us\n", measure(iterations, [&](int) {
             sqlite3* fresh = open_like_the_program(file);
             run_sql(fresh, query.sql, query.values);
             sqlite3_close_v2(fresh);
           }));
    auto rows = repository->find_many(user, 20, 20, parsed).value();
    report("convert and write 20 items: %.1f us\n", measure(iterations, [&](int) {
             auto items = contracts::knowledge_items_from_models(rows).value();
             (void)contracts::write_knowledge_item_list(items);
           }));
  }

  // Per case and round, the median of each measurement; rounds go over all cases in turn.
  struct Medians {
    double ours, reply, floor_a, floor_b_held, floor_b_alone;
    std::size_t rows;  // the case's query returned
  };
  const char* only = std::getenv("QM_BENCH_ONLY");  // one case by name, e.g. "count"
  std::vector<std::vector<Medians>> results(cases.size());
  for (int round = 0; round < rounds; ++round) {
    for (std::size_t k = 0; k < cases.size(); ++k) {
      const Case& c = cases[k];
      if (only != nullptr && c.name != only) continue;
      std::string command = c.command();
      const std::int64_t written_after = last_item_rowid(open_db);
      std::size_t rows = 0;
      auto floor_b = [&](int i) {
        auto [sql, values] = c.sql(i);
        sqlite3* db = open_like_the_program(file);
        run_sql(db, sql, values);
        sqlite3_close_v2(db);
      };
      std::vector<double> ours, reply, floor_a, floor_b_held, floor_b_alone;
      int warm_up = std::max(3, iterations / 20);
      auto us = [](Clock::time_point from, Clock::time_point to) {
        return std::chrono::duration<double, std::micro>(to - from).count();
      };
      // With floor a's connection open: floor a and floor b held, taking turns so that load
      // from elsewhere on the machine falls on both.
      for (int i = -warm_up; i < iterations; ++i) {
        int n = i < 0 ? -i : i;
        auto t0 = Clock::now();
        {
          auto [sql, values] = c.sql(n);
          rows = run_sql(open_db, sql, values);
        }
        auto t1 = Clock::now();
        floor_b(n);
        auto t2 = Clock::now();
        if (i < 0) continue;
        floor_a.push_back(us(t0, t1));
        floor_b_held.push_back(us(t1, t2));
      }
      // Without it: the command as in the program (its own hold on the file where this build
      // has one) and floor b with nothing else open, in turns.
      close_floor_a();
      for (int i = -warm_up; i < iterations; ++i) {
        int n = i < 0 ? -i : i;
        auto t3 = Clock::now();
        Answer answer = dispatch_and_wait(table, command, c.payload(n));
        release_program_hold();
        auto t4 = Clock::now();
        floor_b(n);
        auto t5 = Clock::now();
        restore_program_hold();
        if (i < 0) continue;
        reply.push_back(us(t3, answer.at));
        ours.push_back(us(t3, answer.closed));
        floor_b_alone.push_back(us(t4, t5));
      }
      open_floor_a();
      if (c.writes) remove_items_after(open_db, written_after);
      results[k].push_back({median_us(ours), median_us(reply), median_us(floor_a),
                            median_us(floor_b_held), median_us(floor_b_alone), rows});
    }
  }

  // Each figure: the median over the rounds, with the smallest and largest round's medians.
  auto spread_with = [](std::vector<double> values, int digits) {
    std::sort(values.begin(), values.end());
    char text[64];
    std::snprintf(text, sizeof text, "%.*f [%.*f-%.*f]", digits, values[values.size() / 2], digits,
                  values.front(), digits, values.back());
    return std::string(text);
  };
  auto spread = [&](std::vector<double> values) { return spread_with(std::move(values), 0); };
  auto ratio_spread = [&](std::vector<double> values) { return spread_with(std::move(values), 2); };
  report("\n%d rounds of %d iterations; microseconds, median [min-max] of the rounds' medians\n",
         rounds, iterations);
  report(
      "ours: dispatch until the reply and the command's connection closed; reply: until the "
      "reply\nb held: floor b with floor a's connection open; b alone: with no other "
      "connection\n\n");
  report("%-30s %-6s %-20s %-20s %-20s %-20s %-20s %-18s %-18s %s\n", "command", "rows", "ours",
         "reply", "floor a", "b held", "b alone", "ours/a", "ours/b alone", "goals");
  bool all_met = true;
  for (std::size_t k = 0; k < cases.size(); ++k) {
    if (results[k].empty()) continue;
    std::vector<double> ours, reply, a, b_held, b_alone, ratio_a, ratio_b;
    std::string rows;  // of each round, once when they are all the same
    bool rows_vary = false;
    for (const auto& m : results[k]) {
      rows_vary = rows_vary || m.rows != results[k].front().rows;
      rows += (rows.empty() ? "" : "/") + std::to_string(m.rows);
    }
    if (!rows_vary) rows = std::to_string(results[k].front().rows);
    for (const auto& m : results[k]) {
      ours.push_back(m.ours);
      reply.push_back(m.reply);
      a.push_back(m.floor_a);
      b_held.push_back(m.floor_b_held);
      b_alone.push_back(m.floor_b_alone);
      ratio_a.push_back(m.ours / m.floor_a);
      ratio_b.push_back(m.ours / m.floor_b_alone);
    }
    std::vector<double> sorted_a = ratio_a, sorted_b = ratio_b;
    std::sort(sorted_a.begin(), sorted_a.end());
    std::sort(sorted_b.begin(), sorted_b.end());
    bool met_a = sorted_a[sorted_a.size() / 2] <= 1.5;
    bool met_b = sorted_b[sorted_b.size() / 2] <= 1.3;
    all_met = all_met && met_a && met_b;
    for (const auto& m : results[k]) {
      if (cases[k].list_or_count && m.rows == 0) {
        std::fprintf(stderr, "%s returns no rows\n", cases[k].name.c_str());
        return 1;
      }
    }
    report("%-30s %-6s %-20s %-20s %-20s %-20s %-20s %-18s %-18s a %s, b %s\n",
           cases[k].name.c_str(), rows.c_str(), spread(ours).c_str(), spread(reply).c_str(),
           spread(a).c_str(), spread(b_held).c_str(), spread(b_alone).c_str(),
           ratio_spread(ratio_a).c_str(), ratio_spread(ratio_b).c_str(), met_a ? "met" : "MISSED",
           met_b ? "met" : "MISSED");
  }
  sqlite3_close_v2(open_db);
  std::error_code ignored;
  std::filesystem::remove_all(root, ignored);
  report("\ngoals: ours <= 1.5 x floor a and <= 1.3 x floor b alone, every command: %s\n",
         all_met ? "all met" : "some missed");
  return 0;
}

}  // namespace quillmark::bench

int main(int argc, char** argv) { return quillmark::bench::run(argc, argv); }
