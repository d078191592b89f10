#pragma once
// Native dialogs. Every call blocks its caller until the user answers; it may be made
// from the main thread (also while the setup hook blocks it) or from a task on a worker
// thread, which hands the dialog to the main thread and waits.
//
// With QUILLMARK_TEST_DIALOGS=DIR set, no dialog is shown: each one appends a JSON line
// to DIR/shown.jsonl and takes its answer from the next unused line of DIR/answers.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quillmark::shell {

enum class MessageKind { Info, Warning, Error };
enum class MessageButtons { Ok, OkCancel };

struct MessageDialogOptions {
  std::string title;
  std::string text;
  MessageKind kind = MessageKind::Info;
  MessageButtons buttons = MessageButtons::Ok;
};

struct FileFilter {
  std::string name;
  std::vector<std::string> extensions;
};

// Every member has an initializer, so an initializer list may end after any of them.
struct FileDialogOptions {
  std::string title{};
  std::optional<std::filesystem::path> default_path{};
  std::vector<FileFilter> filters{};
  bool directory = false;
  bool multiple = false;
};

class Dialogs {
 public:
  virtual ~Dialogs() = default;
  // True when the user chose OK.
  virtual bool message(const MessageDialogOptions& options) = 0;
  // The picked paths, or nothing when cancelled.
  virtual std::optional<std::vector<std::filesystem::path>> open(
      const FileDialogOptions& options) = 0;
  virtual std::optional<std::filesystem::path> save(const FileDialogOptions& options) = 0;
};

// The scripted back end for tests; see the header comment.
std::unique_ptr<Dialogs> make_scripted_dialogs(std::filesystem::path directory);

}  // namespace quillmark::shell
