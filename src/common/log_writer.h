#pragma once
// The one thread that writes log records to the sinks, off the path of whoever logged them.
// Callers format a record and queue it; the writer takes everything queued at once, hands
// each line to every sink in order and then flushes the sinks, so a burst costs one flush.
// The queue is bounded: when it is full, a caller waits for room (nothing is dropped).

#include <functional>
#include <string>
#include <string_view>

namespace quillmark::log::detail {

struct SinkCallbacks {
  std::function<void(std::string_view line)> write;
  std::function<void()> flush;  // may be empty
};

inline constexpr std::size_t kQueueCapacity = 4096;

int add_sink(SinkCallbacks sink);
// Once every record queued before the call has reached the sink.
void remove_sink(int id);
bool has_sinks();

// Queues a formatted record for every sink.
void queue(std::string line);

// Returns once every record queued before the call has been written and flushed. On the
// writer thread itself (a sink that logs or stops) it returns at once.
void flush();

// Runs `write` with the sinks held, after every queued record has been written, so that
// the output of `write` lands between whole records.
void between_records(const std::function<void()>& write);

}  // namespace quillmark::log::detail
