/*
 * Turns log calls into finished text lines and queues them for the log writer, which passes them
 * to the registered sinks. The time is taken and the line built on the calling thread, so a stamp
 * shows when the call was made, not when the line was written. start_standard_sinks prepares the
 * directory and the file before it adds a sink, so when it fails the sinks are as they were.
 */
#include "common/log.h"

#include <cstdio>
#include <ctime>
#include <fstream>
#include <memory>

#include "common/log_writer.h"

namespace quillmark::log {

std::string_view level_name(Level level) {
  switch (level) {
    case Level::Error:
      return "ERROR";
    case Level::Warn:
      return "WARN";
    case Level::Info:
      return "INFO";
    case Level::Debug:
      return "DEBUG";
    case Level::Trace:
      return "TRACE";
  }
  return "INFO";
}

std::string format_line(Level level, std::string_view target, std::string_view message,
                        std::chrono::system_clock::time_point when) {
  std::time_t seconds = std::chrono::system_clock::to_time_t(when);
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "[%Y-%m-%d][%H:%M:%S]", &utc);
  std::string line;
  // The 12 extra bytes cover five characters of brackets and space plus a level name of at most
  // five.
  line.reserve(std::char_traits<char>::length(stamp) + target.size() + message.size() + 12);
  line += stamp;
  line += '[';
  line += target;
  line += "][";
  line += level_name(level);
  line += "] ";
  line += message;
  return line;
}

void write(Level level, std::string_view target, std::string_view message) {
  // Tested before formatting, so a record that no sink would receive costs no string work.
  if (!detail::has_sinks()) return;
  detail::queue(format_line(level, target, message, std::chrono::system_clock::now()));
}

int add_sink(Sink sink, SinkFlush flush) {
  return detail::add_sink({std::move(sink), std::move(flush)});
}

void remove_sink(int id) { detail::remove_sink(id); }

void flush() { detail::flush(); }

void print_line(std::string_view text) {
  detail::between_records([text] {
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fputc('\n', stdout);
    // Flushed here because this text bypasses the writer's batches and their closing flush.
    std::fflush(stdout);
  });
}

Status rotate_keep_one(const std::filesystem::path& file, std::uintmax_t max_size) {
  std::error_code ec;
  auto size = std::filesystem::file_size(file, ec);
  if (ec) return {};  // no file yet: nothing to rotate
  // A file exactly at the limit stays: by default 40000 bytes are kept and 40001 are deleted.
  if (size > max_size && !std::filesystem::remove(file, ec)) {
    return Error(ec.message()).context("Failed to rotate log file");
  }
  return {};
}

Status start_standard_sinks(const std::filesystem::path& log_dir, std::string_view product_name) {
  std::error_code ec;
  std::filesystem::create_directories(log_dir, ec);
  if (ec) return Error(ec.message()).context("Failed to create log directory");
  auto file_path = log_dir / (std::string(product_name) + ".log");
  QM_TRY(rotate_keep_one(file_path));
  // Shared because the write and flush callbacks both use the stream and std::function needs
  // copyable callables. Append mode continues a log that rotation kept.
  auto file = std::make_shared<std::ofstream>(file_path, std::ios::app | std::ios::binary);
  if (!*file) return Error("cannot open " + file_path.string()).context("Failed to open log file");

  // The writer flushes standard output after each batch.
  auto to_stdout = [](std::string_view line) {
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
  };
  add_sink(to_stdout);
  add_sink(
      [file](std::string_view line) {
        file->write(line.data(), static_cast<std::streamsize>(line.size()));
        file->put('\n');
      },
      [file] { file->flush(); });
  add_sink(to_stdout);
  return {};
}

}  // namespace quillmark::log
