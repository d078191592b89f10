// The App's dialogs, opener and exit as the areas set up before the App reach them.
#include "shell/app_forwarder.h"

#include <gtest/gtest.h>

#include <fstream>

#include "support/temp_home.h"

namespace quillmark::shell {
namespace {

// Scripted dialogs, an opener that records and refuses one address, an exit that records.
class RecordingApp final : public App, public Opener, public Clipboard {
 public:
  explicit RecordingApp(const std::filesystem::path& dialog_dir)
      : dialogs_(make_scripted_dialogs(dialog_dir)) {}
  const Context& context() const override { std::abort(); }
  Dialogs& dialogs() override { return *dialogs_; }
  Opener& opener() override { return *this; }
  Clipboard& clipboard() override { return *this; }
  std::shared_ptr<Window> get_window(std::string_view) override { return nullptr; }
  void exit(int code) override { exit_code = code; }
  Status open_url(const std::string& url) override {
    opened.push_back(url);
    if (url == "https://refused.test/") return Error("no default browser");
    return ok_status();
  }
  Status write_text(const std::string&) override { return ok_status(); }

  std::vector<std::string> opened;
  std::optional<int> exit_code;

 private:
  std::unique_ptr<Dialogs> dialogs_;
};

TEST(AppForwarder, ReachesTheAppOnlyOnceBound) {
  testing::TempDir dir;
  std::ofstream(dir.path() / "answers") << "ok\n/tmp/picked.md\n/tmp/saved.md\n";
  RecordingApp app(dir.path());
  AppForwarder forwarder;
  const MessageDialogOptions question{"Update Available", "Update now?", MessageKind::Info,
                                      MessageButtons::OkCancel};

  // Unbound: cancelled, not opened, no exit; the App sees nothing.
  EXPECT_FALSE(forwarder.message(question));
  EXPECT_FALSE(forwarder.open({"Pick", std::nullopt, {}}));
  EXPECT_FALSE(forwarder.save({"Save", std::nullopt, {}}));
  auto unbound = forwarder.open_url("https://example.test/");
  ASSERT_FALSE(unbound.ok());
  EXPECT_EQ(unbound.error().outermost(), "no application to open the URL");
  forwarder.exit(3);
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "shown.jsonl"));
  EXPECT_TRUE(app.opened.empty());
  EXPECT_FALSE(app.exit_code);

  forwarder.bind(app);
  EXPECT_TRUE(forwarder.message(question));
  EXPECT_EQ(forwarder.open({"Pick", std::nullopt, {}}),
            std::vector<std::filesystem::path>{"/tmp/picked.md"});
  EXPECT_EQ(forwarder.save({"Save", std::nullopt, {}}), std::filesystem::path("/tmp/saved.md"));
  EXPECT_TRUE(forwarder.open_url("https://example.test/").ok());
  auto refused = forwarder.open_url("https://refused.test/");
  ASSERT_FALSE(refused.ok());
  EXPECT_EQ(refused.error().outermost(), "no default browser");
  EXPECT_EQ(app.opened,
            (std::vector<std::string>{"https://example.test/", "https://refused.test/"}));
  forwarder.exit(0);
  EXPECT_EQ(app.exit_code, 0);
}

}  // namespace
}  // namespace quillmark::shell
