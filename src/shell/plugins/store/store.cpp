/*
 * Keeps JSON key-value stores in memory and writes them back to their files. open_store resolves a
 * path and keeps one Store per file in a process-wide map, so all openers share the same object.
 * Changes are made under mutex_ and raise generation_, which a delayed save compares with its own
 * number to learn whether it is still wanted. A save takes write_mutex_ first, then mutex_ just
 * long enough to copy the data, so a slow disk does not hold up readers.
 */
#include "shell/plugins/store/store.h"

#include <fstream>
#include <map>
#include <system_error>

#include "common/files/atomic_file.h"
#include "common/paths.h"
#include "common/runtime.h"

namespace quillmark::shell::store {
namespace {

namespace fs = std::filesystem;

std::mutex& registry_mutex() {
  static std::mutex mutex;
  return mutex;
}

// Guarded by registry_mutex(). The keys are resolved paths, so "a.json" and "./a.json" share a
// store, and the owning pointers keep it open after its users let go.
std::map<fs::path, std::shared_ptr<Store>>& registry() {
  static std::map<fs::path, std::shared_ptr<Store>> stores;
  return stores;
}

// Fills in missing top-level keys only: {"a":1} with defaults {"a":0,"b":2} gives {"a":1,"b":2},
// and a key holding null counts as present. The result is an object whatever comes in, which the
// keyed access in Store relies on.
Json merged_with_defaults(Json data, const Json& defaults) {
  if (!data.is_object()) data = Json::object();
  if (defaults.is_object()) {
    for (const auto& [key, value] : defaults.items()) {
      if (!data.contains(key)) data[key] = value;
    }
  }
  return data;
}

std::optional<Json> read_file(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  Json parsed = Json::parse(text, nullptr, /*allow_exceptions=*/false);
  // Without exceptions a parse failure yields a discarded value. It is treated like a file that
  // cannot be opened, and the callers go on with the defaults.
  if (parsed.is_discarded() || !parsed.is_object()) return std::nullopt;
  return parsed;
}

}  // namespace

Store::Store(fs::path path, StoreOptions options)
    : path_(std::move(path)), options_(std::move(options)) {}

Store::~Store() = default;

void Store::load_from_disk() {
  std::lock_guard lock(mutex_);
  data_ = merged_with_defaults(read_file(path_).value_or(Json::object()), options_.defaults);
}

std::optional<Json> Store::get(const std::string& key) const {
  std::lock_guard lock(mutex_);
  auto found = data_.find(key);
  if (found == data_.end()) return std::nullopt;
  return *found;
}

bool Store::has(const std::string& key) const {
  std::lock_guard lock(mutex_);
  return data_.contains(key);
}

void Store::set(const std::string& key, Json value) {
  std::lock_guard lock(mutex_);
  data_[key] = std::move(value);
  changed();
}

bool Store::remove(const std::string& key) {
  std::lock_guard lock(mutex_);
  const bool removed = data_.erase(key) > 0;
  // Removing an absent key changes nothing, so it schedules no save and leaves a pending one
  // valid.
  if (removed) changed();
  return removed;
}

void Store::clear() {
  std::lock_guard lock(mutex_);
  data_ = Json::object();
  changed();
}

void Store::reset() {
  std::lock_guard lock(mutex_);
  data_ = merged_with_defaults(Json::object(), options_.defaults);
  changed();
}

// Json objects are ordered by key, so the list is sorted, and values() and entries() follow the
// same order.
std::vector<std::string> Store::keys() const {
  std::lock_guard lock(mutex_);
  std::vector<std::string> out;
  for (const auto& [key, value] : data_.items()) out.push_back(key);
  return out;
}

std::vector<Json> Store::values() const {
  std::lock_guard lock(mutex_);
  std::vector<Json> out;
  for (const auto& [key, value] : data_.items()) out.push_back(value);
  return out;
}

std::vector<std::pair<std::string, Json>> Store::entries() const {
  std::lock_guard lock(mutex_);
  std::vector<std::pair<std::string, Json>> out;
  for (const auto& [key, value] : data_.items()) out.emplace_back(key, value);
  return out;
}

std::size_t Store::length() const {
  std::lock_guard lock(mutex_);
  return data_.size();
}

// Each change starts a timer of its own, and only the newest finds its number unchanged. Three
// quick changes from a new store get 1, 2 and 3; the first two tasks see 3 and return, the third
// saves. The delay thus runs from the last change.
void Store::changed() {
  const std::uint64_t scheduled = ++generation_;
  if (!options_.auto_save) return;
  scheduled_for_ = scheduled;
  // The weak pointer lets a store be destroyed while a task is still waiting.
  runtime::spawn_after(*options_.auto_save, [weak = weak_from_this(), scheduled] {
    auto self = weak.lock();
    if (!self) return;
    {
      // This lock must end before save(), which locks mutex_ itself; a std::mutex cannot be taken
      // twice by one thread.
      std::lock_guard lock(self->mutex_);
      if (self->generation_ != scheduled) return;  // changed or saved since
    }
    // A failed automatic save leaves the change in memory; the next save tries again.
    (void)self->save();
  });
}

bool Store::save_scheduled() const {
  std::lock_guard lock(mutex_);
  // Zero means nothing was ever scheduled, as the first change gets 1. A save or reload raises
  // generation_ and so makes the two differ.
  return scheduled_for_ != 0 && scheduled_for_ == generation_;
}

Status Store::save() {
  // Taken before the snapshot, so that of two overlapping saves the one that writes last also has
  // the later data.
  std::lock_guard write_lock(write_mutex_);
  Json snapshot;
  {
    std::lock_guard lock(mutex_);
    ++generation_;  // cancels a pending automatic save
    snapshot = data_;
  }
  return write_locked(snapshot);
}

// Called with write_mutex_ held and mutex_ free. Invalid UTF-8 in a string is replaced in the
// output, where dump would otherwise throw.
Status Store::write_locked(const Json& snapshot) {
  std::error_code error;
  const fs::path dir = path_.parent_path();
  fs::create_directories(dir, error);
  if (error) return Error("failed to create " + dir.string() + ": " + error.message());

  // Written beside the file, flushed and renamed over it, so a crash never leaves half a file.
  auto replaced =
      files::replace_file(path_, snapshot.dump(2, ' ', false, Json::error_handler_t::replace));
  if (!replaced)
    return Error("failed to write " + path_.string() + ": " + replaced.error().outermost());
  return ok_status();
}

Status Store::reload() {
  std::lock_guard lock(mutex_);
  data_ = merged_with_defaults(read_file(path_).value_or(Json::object()), options_.defaults);
  // Drops a pending automatic save, since the changes it was meant for have just been replaced.
  ++generation_;
  return ok_status();
}

Result<fs::path> resolve_store_path(const fs::path& path) {
  // A NUL would cut the name where the kernel reads it.
  if (path.empty() || path.is_absolute() || path.has_root_name() ||
      path.native().find('\0') != std::string::npos) {
    return Error("invalid store path `" + path.string() + "`");
  }
  // Compared part by part, so "a..b.json" passes while "x/../y.json" is refused even though it
  // would stay inside the folder.
  for (const auto& part : path) {
    if (part == "..") return Error("invalid store path `" + path.string() + "`");
  }
  QM_TRY_ASSIGN(fs::path dir, paths::app_data_dir());
  return (dir / path).lexically_normal();
}

Result<std::shared_ptr<Store>> open_store(const fs::path& path, StoreOptions options) {
  QM_TRY_ASSIGN(fs::path file, resolve_store_path(path));
  std::lock_guard lock(registry_mutex());
  // Inserts a null entry for a new path. It is filled under the same lock, so two threads opening
  // one path get the same store, already loaded.
  auto& open = registry()[file];
  if (!open) {
    open = std::make_shared<Store>(file, std::move(options));
    open->load_from_disk();
  }
  return open;
}

std::shared_ptr<Store> find_open_store(const fs::path& path) {
  auto file = resolve_store_path(path);
  // An invalid path gives null, just like one that was never opened.
  if (!file) return nullptr;
  std::lock_guard lock(registry_mutex());
  auto found = registry().find(file.value());
  return found == registry().end() ? nullptr : found->second;
}

}  // namespace quillmark::shell::store
