/*
 * Opens key-value stores by passing each request on to open_store and hands the result out as a
 * KeyValues.
 */
#include "shell/plugins/store/store_service.h"

#include "shell/plugins/store/store.h"

namespace quillmark::shell::store {
namespace {

class AppDataStores final : public StoreService {
 public:
  Result<std::shared_ptr<KeyValues>> open(const std::string& file,
                                          std::chrono::milliseconds auto_save) override {
    StoreOptions options;
    options.auto_save = auto_save;
    QM_TRY_ASSIGN(std::shared_ptr<Store> store, open_store(file, std::move(options)));
    return std::shared_ptr<KeyValues>(std::move(store));
  }
};

}  // namespace

std::shared_ptr<StoreService> app_data_stores() {
  // Built on the first call and then shared, so all callers hold the same service object.
  static const auto stores = std::make_shared<AppDataStores>();
  return stores;
}

}  // namespace quillmark::shell::store
