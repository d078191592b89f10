#pragma once
// The "single-instance" plugin: during the build step, before any window exists, a second
// process hands its working directory and arguments to the running instance and ends with
// exit code 0; the running instance calls the callback on the main thread. The running
// instance's lock and socket are held by the plugin (its setup function and the copies of
// it) for as long as it exists.

#include <functional>
#include <string>
#include <vector>

#include "shell/builder.h"

namespace quillmark::shell {

using SecondInstanceCallback =
    std::function<void(App& app, std::vector<std::string> args, std::string cwd)>;
// Queues a task for the main thread.
using MainThreadPost = std::function<void(std::function<void()>)>;

// `post` is the platform's hand-over to the main thread; without one the callback runs on
// the thread that received the hand-over.
Plugin make_single_instance_plugin(SecondInstanceCallback callback, MainThreadPost post = {});

}  // namespace quillmark::shell
