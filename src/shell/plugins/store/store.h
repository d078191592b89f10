#pragma once
// The key-value store facility: one JSON object of values per file, kept in memory while
// the program runs and written as pretty text (two-space indentation). A change schedules
// an automatic save after a short delay; an explicit save writes at once and cancels the
// pending one. The file is read once, when the store is opened; a missing file or one
// that does not parse gives an empty store (plus its defaults).

#include <chrono>
#include <filesystem>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "common/result.h"
#include "shell/plugins/store/store_service.h"

namespace quillmark::shell::store {

using Json = nlohmann::json;

struct StoreOptions {
  // Values the store starts with when the file lacks them; also what reset() restores.
  Json defaults = Json::object();
  // Delay of the automatic save after a change; none: changes wait for save().
  std::optional<std::chrono::milliseconds> auto_save = std::chrono::milliseconds(100);
};

class Store : public KeyValues, public std::enable_shared_from_this<Store> {
 public:
  // Use open_store(); public for make_shared.
  Store(std::filesystem::path path, StoreOptions options);
  ~Store() override;

  const std::filesystem::path& path() const { return path_; }

  std::optional<Json> get(const std::string& key) const override;
  bool has(const std::string& key) const;
  void set(const std::string& key, Json value) override;
  // True when the key was present.
  bool remove(const std::string& key) override;
  // Removes every key.
  void clear();
  // Back to the defaults.
  void reset();

  std::vector<std::string> keys() const;
  std::vector<Json> values() const;
  std::vector<std::pair<std::string, Json>> entries() const;
  std::size_t length() const;

  // Writes the whole map now, creating the folder when missing; cancels a pending
  // automatic save. Errors: "failed to create <dir>: ..." or "failed to write <file>: ...".
  Status save() override;
  // Reads the file again, replacing what is in memory (a missing file gives the defaults).
  Status reload();
  // True while an automatic save of the latest change is still to run.
  bool save_scheduled() const;

 private:
  void load_from_disk();
  void changed();  // called with mutex_ held
  Status write_locked(const Json& snapshot);

  std::filesystem::path path_;
  StoreOptions options_;
  mutable std::mutex mutex_;
  Json data_ = Json::object();
  // Each change and each save bumps the generation; a pending automatic save writes
  // only if nothing happened since it was scheduled.
  std::uint64_t generation_ = 0;
  std::uint64_t scheduled_for_ = 0;  // the generation the pending automatic save writes
  std::mutex write_mutex_;           // one writer of the file at a time
  friend Result<std::shared_ptr<Store>> open_store(const std::filesystem::path&, StoreOptions);
};

// The store for `path`: relative paths are resolved against the app data folder and may
// not leave it. One store per resolved path for the whole run: a store already open is
// returned as it is (the options of the first opening hold).
// Errors: "invalid store path `<path>`", or the app data folder's error.
Result<std::shared_ptr<Store>> open_store(const std::filesystem::path& path,
                                          StoreOptions options = {});

// The open store for `path`, or null when it has not been opened in this run.
std::shared_ptr<Store> find_open_store(const std::filesystem::path& path);

// The absolute file a store path names.
Result<std::filesystem::path> resolve_store_path(const std::filesystem::path& path);

}  // namespace quillmark::shell::store
