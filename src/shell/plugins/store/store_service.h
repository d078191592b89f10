#pragma once
// What an area above the shell may do with the key-value stores: open one by its file
// name in the app data folder, then read, change and save its values. The facility
// itself (shell/plugins/store/store.h) stays the shell's.

#include <chrono>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "common/result.h"

namespace quillmark::shell::store {

class KeyValues {
 public:
  virtual ~KeyValues() = default;
  virtual std::optional<nlohmann::json> get(const std::string& key) const = 0;
  virtual void set(const std::string& key, nlohmann::json value) = 0;
  // True when the key was present.
  virtual bool remove(const std::string& key) = 0;
  // Writes the whole store now. Errors: "failed to create <dir>: ..." or "failed to write
  // <file>: ...".
  virtual Status save() = 0;
};

class StoreService {
 public:
  virtual ~StoreService() = default;
  // The store of `file`, one per file for the whole run; a change is saved `auto_save`
  // after it unless saved before. Errors as the facility's open_store gives them.
  virtual Result<std::shared_ptr<KeyValues>> open(const std::string& file,
                                                  std::chrono::milliseconds auto_save) = 0;
};

// The stores of the app data folder (open_store).
std::shared_ptr<StoreService> app_data_stores();

}  // namespace quillmark::shell::store
