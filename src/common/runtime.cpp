#include "common/runtime.h"

#include <algorithm>
#include <asio/post.hpp>
#include <asio/thread_pool.hpp>
#include <memory>
#include <thread>

namespace quillmark::runtime {

asio::thread_pool& shared() {
  // Never destroyed: a body blocked in a dialog or a network wait must not hold up the exit.
  static asio::thread_pool* const pool =
      std::make_unique<asio::thread_pool>(
          std::max<std::size_t>(16, 2 * std::thread::hardware_concurrency()))
          .release();
  return *pool;
}

void spawn(std::function<void()> task) { asio::post(shared(), std::move(task)); }

}  // namespace quillmark::runtime
