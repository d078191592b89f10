#pragma once
// The program's log facility. A record has a level, a target (the emitting module's
// path, for example "db::connection") and a message. Sinks are added by the shell's
// log plugin at start-up; until then records go nowhere, which keeps tests quiet.
// A record is formatted on the caller and written to the sinks by one writer thread, in
// the order written; flush() waits for it (the program flushes when it ends or stops).

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "common/result.h"

namespace quillmark::log {

enum class Level { Error, Warn, Info, Debug, Trace };

inline constexpr std::string_view kRootTarget = "quillmark";
inline constexpr std::uintmax_t kMaxFileSize = 40000;

std::string_view level_name(Level level);

// "[2026-12-19][00:53:32][db::connection][INFO] message", time in UTC, no line break.
std::string format_line(Level level, std::string_view target, std::string_view message,
                        std::chrono::system_clock::time_point when);

void write(Level level, std::string_view target, std::string_view message);

inline void error(std::string_view target, std::string_view message) {
  write(Level::Error, target, message);
}
inline void warn(std::string_view target, std::string_view message) {
  write(Level::Warn, target, message);
}
inline void info(std::string_view target, std::string_view message) {
  write(Level::Info, target, message);
}
inline void debug(std::string_view target, std::string_view message) {
  write(Level::Debug, target, message);
}

// A sink receives every formatted line (without line break), on the writer thread. After a
// batch of lines its flush (when given) runs.
using Sink = std::function<void(std::string_view line)>;
using SinkFlush = std::function<void()>;

// Adds a sink; returns an id for remove_sink.
int add_sink(Sink sink, SinkFlush flush = {});
// Every record written before the call reaches the sink first.
void remove_sink(int id);

// Returns once every record written before the call is in the sinks and flushed.
void flush();

// Prints `text` and a line break on standard output, after the records written before it
// and never between the two copies of one record.
void print_line(std::string_view text);

// The configuration of the shell's log plugin: standard output, the log file
// "<product>.log" in `log_dir` (created when missing; a file larger than 40000 bytes
// is deleted first, once, so only one file exists), then standard output again.
Status start_standard_sinks(const std::filesystem::path& log_dir, std::string_view product_name);

// Applies the keep-one rule to an existing log file: larger than the limit, it is deleted.
Status rotate_keep_one(const std::filesystem::path& file, std::uintmax_t max_size = kMaxFileSize);

}  // namespace quillmark::log
