/*
 * Drives the scripted dialogs, which take their answers from a file in a directory and append a
 * record of each dialog to another file there. The tests write "answers", show dialogs, and read
 * "shown.jsonl" back. Messages, open and save dialogs share one position in the answers, and that
 * position outlives the object that used it.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <thread>

#include "shell/dialogs/dialogs.h"
#include "support/temp_home.h"

namespace quillmark::shell {
namespace {

// A file that does not exist yet gives an empty list. A line that is not complete JSON makes parse
// throw and so fails the test.
std::vector<nlohmann::json> shown(const std::filesystem::path& dir) {
  std::vector<nlohmann::json> lines;
  std::ifstream in(dir / "shown.jsonl");
  for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
  return lines;
}

// The temporary stream closes at the end of the statement, so the answers are on disk before a
// dialog reads them.
void write_answers(const std::filesystem::path& dir, std::string_view text) {
  std::ofstream(dir / "answers") << text;
}

MessageDialogOptions ok_cancel(std::string title) {
  return {std::move(title), "Proceed?", MessageKind::Warning, MessageButtons::OkCancel};
}

TEST(ScriptedDialogs, AnswersComeFromTheNextUnusedLineInOrder) {
  testing::TempDir dir;
  // One line for each of the first four dialogs, whatever their kind: cancel for the message, a
  // path for open, ok for the message, a path for save.
  write_answers(dir.path(), "cancel\n/tmp/picked.json\nok\n/tmp/out.excalidraw\n");
  auto dialogs = make_scripted_dialogs(dir.path());

  EXPECT_FALSE(dialogs->message(ok_cancel("First")));
  auto opened = dialogs->open({"Select Design File", std::nullopt, {{"Design", {"excalidraw"}}}});
  ASSERT_TRUE(opened);
  EXPECT_EQ(*opened, std::vector<std::filesystem::path>{"/tmp/picked.json"});
  EXPECT_TRUE(dialogs->message(ok_cancel("Third")));
  EXPECT_EQ(dialogs->save({"Save Excalidraw Design", "design.excalidraw", {}}),
            std::filesystem::path("/tmp/out.excalidraw"));
  // Answers used up: a message is OK, a file dialog cancelled.
  EXPECT_TRUE(dialogs->message(ok_cancel("Fifth")));
  EXPECT_EQ(dialogs->open({"Again"}), std::nullopt);
  EXPECT_EQ(dialogs->save({"Again"}), std::nullopt);
  // Dialogs shown after the answers ran out are recorded too: four answered and three not.
  EXPECT_EQ(shown(dir.path()).size(), 7u);
}

TEST(ScriptedDialogs, RecordsEachDialogAsOneJsonLine) {
  testing::TempDir dir;
  auto dialogs = make_scripted_dialogs(dir.path());
  dialogs->message({"Database Error", "Failed to initialize database: x", MessageKind::Error,
                    MessageButtons::Ok});
  dialogs->save({"Save Excalidraw Design", "drawing.excalidraw", {{"Excalidraw", {"excalidraw"}}}});

  auto lines = shown(dir.path());
  ASSERT_EQ(lines.size(), 2u);
  // Both sides are parsed, so member order and the line breaks inside the raw string do not
  // matter.
  EXPECT_EQ(lines[0], nlohmann::json::parse(R"({"type":"message","title":"Database Error",
      "text":"Failed to initialize database: x","kind":"error","buttons":"ok"})"));
  EXPECT_EQ(lines[1], nlohmann::json::parse(R"({"type":"save","title":"Save Excalidraw Design",
      "defaultPath":"drawing.excalidraw","filters":[{"name":"Excalidraw",
      "extensions":["excalidraw"]}],"directory":false,"multiple":false})"));
}

TEST(ScriptedDialogs, MessageAnswerTable) {
  struct Case {
    MessageButtons buttons;
    std::string answer;
    bool expected;
  };
  const Case cases[] = {
      {MessageButtons::OkCancel, "ok", true},
      {MessageButtons::OkCancel, "cancel", false},
      {MessageButtons::OkCancel, "cancel\r", false},  // answers written on another system
      {MessageButtons::Ok, "cancel", true},           // OK is the only button there is
  };
  for (const auto& c : cases) {
    // A new directory for each case starts again at the first answer.
    testing::TempDir dir;
    write_answers(dir.path(), c.answer + "\n");
    MessageDialogOptions options{"T", "x", MessageKind::Info, c.buttons};
    EXPECT_EQ(make_scripted_dialogs(dir.path())->message(options), c.expected) << c.answer;
  }
}

TEST(ScriptedDialogs, CountContinuesAcrossInstancesAndThreads) {
  testing::TempDir dir;
  write_answers(dir.path(), "cancel\ncancel\ncancel\ncancel\n");
  // This instance is gone after the statement, but the line it used must stay used for the next
  // one.
  make_scripted_dialogs(dir.path())->message(ok_cancel("earlier run"));

  auto dialogs = make_scripted_dialogs(dir.path());
  std::vector<std::thread> threads;
  std::atomic<int> cancelled = 0;
  for (int i = 0; i < 6; ++i) {
    // The threads capture locals by reference, so they must be joined before the counts are read
    // and the function returns.
    threads.emplace_back([&] {
      if (!dialogs->message(ok_cancel("worker"))) ++cancelled;
    });
  }
  for (auto& t : threads) t.join();
  // Three of the six workers find a cancel line, and the other three run out of answers and count
  // as OK.
  EXPECT_EQ(cancelled, 3);  // the earlier run used one of the four
  // One earlier dialog and six workers. Each line also has to parse, so records written at the
  // same time must not mix.
  EXPECT_EQ(shown(dir.path()).size(), 7u);
}

}  // namespace
}  // namespace quillmark::shell
