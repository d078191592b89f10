/*
 * Serves the store commands by numeric resource id. load and get_store put a shared store into
 * StoreResources and answer its id; the commands registered through on_store turn the `rid`
 * argument back into that store before doing their work. Closing drops the id and the table's
 * share of the store. The table has its own lock and is one for the whole process, so ids aren't
 * tied to a single caller.
 */
#include "shell/plugins/builtin/store_plugin.h"

#include <map>
#include <mutex>

#include "shell/plugins/store/store.h"

namespace quillmark::shell::plugins {
namespace {

using store::Store;

// Open stores by resource id, for this run.
class StoreResources {
 public:
  std::uint64_t add(std::shared_ptr<Store> opened) {
    std::lock_guard lock(mutex_);
    // The same store object keeps one id: A gets 1, B gets 2, and A again gets 1. Holders aren't
    // counted, so one close ends the id for all of them; adding A after that gives 3, as a closed
    // id isn't handed out again.
    for (const auto& [rid, existing] : stores_) {
      if (existing == opened) return rid;
    }
    stores_.emplace(next_rid_, std::move(opened));
    return next_rid_++;
  }
  // Hands out a shared owner, so a store whose id is closed while a command works on it stays
  // alive until that command ends.
  std::shared_ptr<Store> get(std::uint64_t rid) const {
    std::lock_guard lock(mutex_);
    auto found = stores_.find(rid);
    return found == stores_.end() ? nullptr : found->second;
  }
  bool close(std::uint64_t rid) {
    std::lock_guard lock(mutex_);
    return stores_.erase(rid) > 0;
  }

 private:
  mutable std::mutex mutex_;
  std::map<std::uint64_t, std::shared_ptr<Store>> stores_;
  std::uint64_t next_rid_ = 1;
};

StoreResources& resources() {
  // Built on first use; C++ runs the initialization of a local static once even when threads race
  // to it.
  static StoreResources instance;
  return instance;
}

// An id that was closed or not handed out is an error here, unlike in the close command.
Result<std::shared_ptr<Store>> store_of(const PluginCall& call) {
  QM_TRY_ASSIGN(auto rid, required_argument<std::uint64_t>(call.invoke, "rid"));
  auto found = resources().get(rid);
  if (!found) return Error("store with resource id " + std::to_string(rid) + " not found");
  return found;
}

Result<std::string> key_of(const PluginCall& call) {
  return required_argument<std::string>(call.invoke, "key");
}

// Registers a command that works on one loaded store.
template <class F>
void on_store(PluginTable& table, const char* command, F work) {
  table[std::string("plugin:store|") + command] =
      [work](const PluginCall& call) -> Result<PluginReply> {
    // Runs first for each of these commands, so a bad `rid` is reported before a missing key.
    QM_TRY_ASSIGN(auto opened, store_of(call));
    return work(call, *opened);
  };
}

}  // namespace

void add_store_commands(PluginTable& table) {
  table["plugin:store|load"] = [](const PluginCall& call) -> Result<PluginReply> {
    QM_TRY_ASSIGN(auto path, required_argument<std::string>(call.invoke, "path"));
    store::StoreOptions options;
    // Defaults that are no object are ignored, not refused.
    if (const Json& defaults = argument(call.invoke, "defaults"); defaults.is_object()) {
      options.defaults = defaults;
    }
    // false turns auto-save off by emptying the option, true keeps what StoreOptions starts with,
    // and an unsigned number sets the delay, so 250 means 250 ms. Other values, such as null or a
    // negative number, also leave the starting value.
    if (const Json& auto_save = argument(call.invoke, "autoSave"); auto_save.is_boolean()) {
      if (!auto_save.get<bool>()) options.auto_save.reset();
    } else if (auto_save.is_number_unsigned()) {
      options.auto_save = std::chrono::milliseconds(auto_save.get<std::uint64_t>());
    }
    QM_TRY_ASSIGN(auto opened, store::open_store(path, std::move(options)));
    return PluginReply(Json(resources().add(std::move(opened))));
  };
  table["plugin:store|get_store"] = [](const PluginCall& call) -> Result<PluginReply> {
    QM_TRY_ASSIGN(auto path, required_argument<std::string>(call.invoke, "path"));
    auto opened = store::find_open_store(path);
    // No open store for the path is answered with null, not an error, so the page can decide to
    // load it.
    if (!opened) return PluginReply(Json());
    return PluginReply(Json(resources().add(std::move(opened))));
  };
  table["plugin:resources|close"] = [](const PluginCall& call) -> Result<PluginReply> {
    QM_TRY_ASSIGN(auto rid, required_argument<std::uint64_t>(call.invoke, "rid"));
    // The result is dropped: closing an unknown id, or the same one twice, answers null as well.
    resources().close(rid);
    return PluginReply(Json());
  };

  on_store(table, "get", [](const PluginCall& call, Store& opened) -> Result<PluginReply> {
    QM_TRY_ASSIGN(auto key, key_of(call));
    auto value = opened.get(key);
    // The pair tells a stored null, [null, true], from a missing key, [null, false].
    return PluginReply(Json::array({value ? *value : Json(), value.has_value()}));
  });
  on_store(table, "set", [](const PluginCall& call, Store& opened) -> Result<PluginReply> {
    QM_TRY_ASSIGN(auto key, key_of(call));
    // A missing `value` arrives as null and is passed on as null, not refused.
    opened.set(key, argument(call.invoke, "value"));
    return PluginReply(Json());
  });
  on_store(table, "has", [](const PluginCall& call, Store& opened) -> Result<PluginReply> {
    QM_TRY_ASSIGN(auto key, key_of(call));
    return PluginReply(Json(opened.has(key)));
  });
  on_store(table, "delete", [](const PluginCall& call, Store& opened) -> Result<PluginReply> {
    QM_TRY_ASSIGN(auto key, key_of(call));
    return PluginReply(Json(opened.remove(key)));
  });
  on_store(table, "keys", [](const PluginCall&, Store& opened) -> Result<PluginReply> {
    return PluginReply(Json(opened.keys()));
  });
  on_store(table, "values", [](const PluginCall&, Store& opened) -> Result<PluginReply> {
    return PluginReply(Json(opened.values()));
  });
  on_store(table, "entries", [](const PluginCall&, Store& opened) -> Result<PluginReply> {
    Json entries = Json::array();
    // Each entry goes out as a two-element array: key a with value 1 becomes ["a", 1].
    for (auto& [key, value] : opened.entries()) entries.push_back(Json::array({key, value}));
    return PluginReply(std::move(entries));
  });
  on_store(table, "length", [](const PluginCall&, Store& opened) -> Result<PluginReply> {
    return PluginReply(Json(opened.length()));
  });
  on_store(table, "clear", [](const PluginCall&, Store& opened) -> Result<PluginReply> {
    opened.clear();
    return PluginReply(Json());
  });
  on_store(table, "reset", [](const PluginCall&, Store& opened) -> Result<PluginReply> {
    opened.reset();
    return PluginReply(Json());
  });
  on_store(table, "reload", [](const PluginCall&, Store& opened) -> Result<PluginReply> {
    // A failure is passed on, so the page gets the error in place of null; save below does the
    // same.
    QM_TRY(opened.reload());
    return PluginReply(Json());
  });
  on_store(table, "save", [](const PluginCall&, Store& opened) -> Result<PluginReply> {
    QM_TRY(opened.save());
    return PluginReply(Json());
  });
}

}  // namespace quillmark::shell::plugins
