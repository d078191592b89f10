/*
 * Sets up single-instance behaviour in the build step: it takes the lock or hands over and ends
 * the process, and later hand-overs travel from the receiving thread through `post` to the
 * callback.
 */
#include "shell/single_instance/plugin.h"

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "common/log.h"
#include "common/paths.h"
#include "shell/single_instance/single_instance.h"

namespace quillmark::shell {
Plugin make_single_instance_plugin(SecondInstanceCallback callback, MainThreadPost post) {
  if (!post) post = [](std::function<void()> task) { task(); };
  // The plugin itself holds the lock and the socket for as long as the program runs.
  auto held = std::make_shared<std::unique_ptr<single_instance::Instance>>();
  // The setup function captures `held` by value, so copies of the plugin share one instance,
  // released with the last copy.
  return {"single-instance",
          [callback = std::move(callback), post = std::move(post), held](App& app) -> Status {
            QM_TRY_ASSIGN(auto dir, paths::runtime_dir());
            // The receiver keeps this plain pointer, so the App has to outlive the instance.
            App* running = &app;
            auto acquired = single_instance::acquire(
                dir, single_instance::current_process(),
                [callback, post, running](single_instance::Handover handover) {
                  // The task owns the hand-over because it may run after the receiver has
                  // returned.
                  post([callback, running, handover = std::move(handover)]() mutable {
                    if (callback) callback(*running, std::move(handover.args), handover.cwd);
                  });
                });
            if (!acquired) {
              // Without the facility the program still runs, as a normal instance.
              log::warn("shell::single_instance", acquired.error().chain());
              return ok_status();
            }
            if (acquired->handed_over()) {
              std::fflush(nullptr);
              std::exit(0);
            }
            *held = std::move(acquired->instance);
            return ok_status();
          }};
}

}  // namespace quillmark::shell
