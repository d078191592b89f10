// The dialog back end that tests drive through files instead of a screen.
//
// Every dialog appends one JSON line to DIR/shown.jsonl:
//   {"type":"message","title":...,"text":...,"kind":"info"|"warning"|"error",
//    "buttons":"ok"|"ok_cancel"}
//   {"type":"open"|"save","title":...,"defaultPath":...|null,
//    "filters":[{"name":...,"extensions":[...]}],"directory":bool,"multiple":bool}
// and answers with line N of DIR/answers, where N is the number of dialogs shown before
// it (also by earlier runs that shared DIR). A message takes "ok" or "cancel", a file
// dialog a path or "cancel". With no line left, a message answers OK and a file dialog
// is cancelled.

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <fstream>
#include <mutex>
#include <nlohmann/json.hpp>

#include "common/log.h"
#include "shell/dialogs/dialogs.h"

namespace quillmark::shell {
namespace {

constexpr std::string_view kTarget = "shell::dialogs";

std::string kind_name(MessageKind kind) {
  switch (kind) {
    case MessageKind::Warning:
      return "warning";
    case MessageKind::Error:
      return "error";
    case MessageKind::Info:
      break;
  }
  return "info";
}

nlohmann::json file_dialog_record(std::string_view type, const FileDialogOptions& options) {
  nlohmann::json filters = nlohmann::json::array();
  for (const auto& filter : options.filters) {
    filters.push_back({{"name", filter.name}, {"extensions", filter.extensions}});
  }
  return {{"type", type},
          {"title", options.title},
          {"defaultPath", options.default_path ? nlohmann::json(options.default_path->string())
                                               : nlohmann::json(nullptr)},
          {"filters", std::move(filters)},
          {"directory", options.directory},
          {"multiple", options.multiple}};
}

std::vector<std::string> read_lines(const std::filesystem::path& file) {
  std::vector<std::string> lines;
  std::ifstream in(file, std::ios::binary);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(std::move(line));
  }
  return lines;
}

class ScriptedDialogs final : public Dialogs {
 public:
  explicit ScriptedDialogs(std::filesystem::path directory) : directory_(std::move(directory)) {}

  bool message(const MessageDialogOptions& options) override {
    nlohmann::json record = {
        {"type", "message"},
        {"title", options.title},
        {"text", options.text},
        {"kind", kind_name(options.kind)},
        {"buttons", options.buttons == MessageButtons::Ok ? "ok" : "ok_cancel"}};
    auto answer = show(record);
    if (options.buttons == MessageButtons::Ok) return true;
    return !answer || *answer != "cancel";
  }

  std::optional<std::vector<std::filesystem::path>> open(
      const FileDialogOptions& options) override {
    auto path = pick(file_dialog_record("open", options));
    if (!path) return std::nullopt;
    return std::vector<std::filesystem::path>{*path};
  }

  std::optional<std::filesystem::path> save(const FileDialogOptions& options) override {
    return pick(file_dialog_record("save", options));
  }

 private:
  std::optional<std::filesystem::path> pick(const nlohmann::json& record) {
    auto answer = show(record);
    if (!answer || answer->empty() || *answer == "cancel") return std::nullopt;
    return std::filesystem::path(*answer);
  }

  // Records the dialog and gives its scripted answer, if one is left.
  std::optional<std::string> show(const nlohmann::json& record) {
    std::lock_guard lock(mutex_);
    auto shown_file = directory_ / "shown.jsonl";
    // Several processes may share the folder: the lock keeps count and append together.
    int fd = ::open(shown_file.c_str(), O_RDWR | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) {
      log::warn(kTarget, "Cannot record a scripted dialog in " + shown_file.string());
      return std::nullopt;
    }
    ::flock(fd, LOCK_EX);
    std::size_t already_shown = read_lines(shown_file).size();
    std::string line = record.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    bool written = ::write(fd, line.data(), line.size()) == static_cast<ssize_t>(line.size());
    ::flock(fd, LOCK_UN);
    ::close(fd);
    if (!written) log::warn(kTarget, "Cannot record a scripted dialog in " + shown_file.string());

    auto answers = read_lines(directory_ / "answers");
    if (already_shown >= answers.size()) return std::nullopt;
    return answers[already_shown];
  }

  std::filesystem::path directory_;
  std::mutex mutex_;
};

}  // namespace

std::unique_ptr<Dialogs> make_scripted_dialogs(std::filesystem::path directory) {
  return std::make_unique<ScriptedDialogs>(std::move(directory));
}

}  // namespace quillmark::shell
