#include "shell/plugins/builtin/store_plugin.h"

#include <map>
#include <mutex>

#include "shell/ipc/decode_args.h"
#include "shell/plugins/builtin/arguments.h"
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

Result<std::shared_ptr<Store>> store_of(std::uint64_t rid) {
  auto found = resources().get(rid);
  if (!found) return Error("store with resource id " + std::to_string(rid) + " not found");
  return found;
}

// Registers a command that works on one loaded store, named by the arguments' `rid`.
template <class Args, class F>
void on_store(PluginTable& table, const char* command, const json::FieldTable<Args>& fields,
              F work) {
  table[std::string("plugin:store|") + command] =
      [&fields, work](const PluginCall& call) -> Result<PluginReply> {
    QM_TRY_ASSIGN(auto args, decode_args(fields, call.invoke));
    QM_TRY_ASSIGN(auto opened, store_of(args.rid));
    return work(args, *opened);
  };
}

}  // namespace

void add_store_commands(PluginTable& table) {
  table["plugin:store|load"] = [](const PluginCall& call) -> Result<PluginReply> {
    QM_TRY_ASSIGN(auto args, decode_args(kStoreLoadArgs, call.invoke));
    store::StoreOptions options;
    if (args.defaults) options.defaults = std::move(args.defaults->value);
    if (args.auto_save) {
      if (const auto* delay = std::get_if<std::uint64_t>(&*args.auto_save)) {
        options.auto_save = std::chrono::milliseconds(*delay);
      } else if (!std::get<bool>(*args.auto_save)) {
        options.auto_save.reset();
      }
    }
    QM_TRY_ASSIGN(auto opened, store::open_store(args.path, std::move(options)));
    return PluginReply(Json(resources().add(std::move(opened))));
  };
  table["plugin:store|get_store"] = [](const PluginCall& call) -> Result<PluginReply> {
    QM_TRY_ASSIGN(auto args, decode_args(kPathArgs, call.invoke));
    auto opened = store::find_open_store(args.path);
    if (!opened) return PluginReply(Json());
    return PluginReply(Json(resources().add(std::move(opened))));
  };
  table["plugin:resources|close"] = [](const PluginCall& call) -> Result<PluginReply> {
    QM_TRY_ASSIGN(auto args, decode_args(kRidArgs, call.invoke));
    resources().close(args.rid);
    return PluginReply(Json());
  };

  on_store(table, "get", kRidKeyArgs,
           [](const RidKeyArgs& args, Store& opened) -> Result<PluginReply> {
             auto value = opened.get(args.key);
             return PluginReply(Json::array({value ? *value : Json(), value.has_value()}));
           });
  on_store(table, "set", kStoreSetArgs,
           [](const StoreSetArgs& args, Store& opened) -> Result<PluginReply> {
             opened.set(args.key, args.value);
             return PluginReply(Json());
           });
  on_store(table, "has", kRidKeyArgs,
           [](const RidKeyArgs& args, Store& opened) -> Result<PluginReply> {
             return PluginReply(Json(opened.has(args.key)));
           });
  on_store(table, "delete", kRidKeyArgs,
           [](const RidKeyArgs& args, Store& opened) -> Result<PluginReply> {
             return PluginReply(Json(opened.remove(args.key)));
           });
  on_store(table, "keys", kRidArgs, [](const RidArgs&, Store& opened) -> Result<PluginReply> {
    return PluginReply(Json(opened.keys()));
  });
  on_store(table, "values", kRidArgs, [](const RidArgs&, Store& opened) -> Result<PluginReply> {
    return PluginReply(Json(opened.values()));
  });
  on_store(table, "entries", kRidArgs, [](const RidArgs&, Store& opened) -> Result<PluginReply> {
    Json entries = Json::array();
    for (auto& [key, value] : opened.entries()) entries.push_back(Json::array({key, value}));
    return PluginReply(std::move(entries));
  });
  on_store(table, "length", kRidArgs, [](const RidArgs&, Store& opened) -> Result<PluginReply> {
    return PluginReply(Json(opened.length()));
  });
  on_store(table, "clear", kRidArgs, [](const RidArgs&, Store& opened) -> Result<PluginReply> {
    opened.clear();
    return PluginReply(Json());
  });
  on_store(table, "reset", kRidArgs, [](const RidArgs&, Store& opened) -> Result<PluginReply> {
    opened.reset();
    return PluginReply(Json());
  });
  on_store(table, "reload", kRidArgs, [](const RidArgs&, Store& opened) -> Result<PluginReply> {
    QM_TRY(opened.reload());
    return PluginReply(Json());
  });
  on_store(table, "save", kRidArgs, [](const RidArgs&, Store& opened) -> Result<PluginReply> {
    QM_TRY(opened.save());
    return PluginReply(Json());
  });
}

}  // namespace quillmark::shell::plugins
