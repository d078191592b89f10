/*
 * Drives the JSON store through real files in a temporary home. Each test makes its TempHome
 * before open_store, because store names resolve under app_data(), which follows the environment
 * that TempHome sets. Changes go to memory first and reach the disk through save() or through an
 * automatic save after the delay in the options. Opening the same path again gives the same store
 * object, which decides when a test sees new file content.
 */
#include "shell/plugins/store/store.h"

#include <gtest/gtest.h>

#include <chrono>

#include "support/eventually.h"
#include "support/temp_home.h"

namespace quillmark::shell::store {
namespace {

using testing::eventually;
using testing::TempHome;

TEST(Store, FirstSaveCreatesFolderAndWritesPrettyText) {
  TempHome home;
  auto store = open_store("settings.json");
  ASSERT_TRUE(store.ok()) << store.error().chain();
  EXPECT_FALSE((*store)->get("a").has_value());
  // Opening and reading leave the disk alone; the folder appears with the first save.
  EXPECT_FALSE(std::filesystem::exists(home.app_data()));

  (*store)->set("b", "two");
  (*store)->set("a", Json{{"n", 1}});
  ASSERT_TRUE((*store)->save().ok());
  // Keys are written in sorted order, so "a" comes first although "b" was set first.
  EXPECT_EQ(TempHome::read(home.app_data() / "settings.json"),
            "{\n  \"a\": {\n    \"n\": 1\n  },\n  \"b\": \"two\"\n}");
  EXPECT_EQ((*store)->path(), home.app_data() / "settings.json");
}

TEST(Store, ChangeIsSavedAutomaticallyShortlyAfter) {
  TempHome home;
  auto store = open_store("auto.json", {Json::object(), std::chrono::milliseconds(50)});
  ASSERT_TRUE(store.ok());
  (*store)->set("k", "v");
  const auto file = home.app_data() / "auto.json";
  // The write happens some time after the 50 ms delay, so the test polls for the whole text
  // instead of reading once.
  EXPECT_TRUE(eventually([&] { return TempHome::read(file) == "{\n  \"k\": \"v\"\n}"; }));

  // Removing a key is a change as well; an absent key is not.
  EXPECT_FALSE((*store)->remove("missing"));
  EXPECT_TRUE((*store)->remove("k"));
  EXPECT_TRUE(eventually([&] { return TempHome::read(file) == "{}"; }));
}

TEST(Store, WithoutAutomaticSaveChangesWaitForSave) {
  TempHome home;
  // nullopt turns the automatic save off.
  auto store = open_store("manual.json", {Json::object(), std::nullopt});
  ASSERT_TRUE(store.ok());
  (*store)->set("k", 1);
  EXPECT_FALSE((*store)->save_scheduled());
  EXPECT_FALSE(std::filesystem::exists(home.app_data() / "manual.json"));
  ASSERT_TRUE((*store)->save().ok());
  EXPECT_TRUE(std::filesystem::exists(home.app_data() / "manual.json"));

  // With an automatic save, a change schedules one until it has been written.
  auto later = open_store("later.json", {Json::object(), std::chrono::minutes(10)});
  ASSERT_TRUE(later.ok());
  (*later)->set("k", 1);
  EXPECT_TRUE((*later)->save_scheduled());
  ASSERT_TRUE((*later)->save().ok());
  EXPECT_FALSE((*later)->save_scheduled());
}

TEST(Store, UnreadableFileGivesEmptyStoreAndIsReplacedBySave) {
  // Valid JSON that is not an object, such as `[1,2]`, is treated like broken text.
  for (const std::string text : {"{not json", "[1,2]", "\"text\"", ""}) {
    // A new home for each text gives broken.json a new full path. With a shared home, open_store
    // could hand back the store of the round before.
    TempHome home;
    TempHome::write(home.app_data() / "broken.json", text);
    auto store = open_store("broken.json");
    ASSERT_TRUE(store.ok());
    EXPECT_EQ((*store)->length(), 0u) << text;
    ASSERT_TRUE((*store)->save().ok());
    EXPECT_EQ(TempHome::read(home.app_data() / "broken.json"), "{}") << text;
  }
}

TEST(Store, OneStorePerPathReadOnce) {
  TempHome home;
  TempHome::write(home.app_data() / "once.json", R"({"x": "1"})");
  auto first = open_store("once.json");
  ASSERT_TRUE(first.ok());
  TempHome::write(home.app_data() / "once.json", R"({"x": "2"})");
  // `./once.json` is the same path once normalised, so the open store comes back and still holds
  // "1" although the file now says "2".
  auto second = open_store("./once.json");
  ASSERT_TRUE(second.ok());
  EXPECT_EQ(first->get(), second->get());
  EXPECT_EQ((*second)->get("x"), Json("1"));
  EXPECT_EQ(find_open_store("once.json"), first.value());
  EXPECT_EQ(find_open_store("never-opened.json"), nullptr);

  // reload() is the one way to see a change made by another process.
  ASSERT_TRUE((*first)->reload().ok());
  EXPECT_EQ((*first)->get("x"), Json("2"));
}

TEST(Store, DefaultsFillMissingKeysAndComeBackOnReset) {
  TempHome home;
  TempHome::write(home.app_data() / "d.json", R"({"theme": "dark"})");
  // The file wins over the defaults: theme stays "dark", and only the missing size is filled in
  // with 12.
  auto store = open_store("d.json", {Json{{"theme", "light"}, {"size", 12}}, std::nullopt});
  ASSERT_TRUE(store.ok());
  auto& s = **store;
  EXPECT_EQ(s.get("theme"), Json("dark"));
  EXPECT_EQ(s.get("size"), Json(12));
  EXPECT_EQ(s.keys(), (std::vector<std::string>{"size", "theme"}));
  EXPECT_EQ(s.values(), (std::vector<Json>{12, "dark"}));
  EXPECT_EQ(s.entries().size(), 2u);
  EXPECT_TRUE(s.has("size"));
  // clear() drops the defaults as well; reset() then restores them, so theme becomes "light" and
  // not the "dark" of the file.
  s.clear();
  EXPECT_EQ(s.length(), 0u);
  s.reset();
  EXPECT_EQ(s.get("theme"), Json("light"));
}

TEST(Store, PathsOutsideTheDataFolderAreRefused) {
  TempHome home;
  // The last path starts inside the folder but ends above it: into `a`, back out, then one level
  // up.
  for (const std::string path : {"", "/etc/passwd", "../escape.json", "a/../../escape.json"}) {
    auto store = open_store(path);
    ASSERT_FALSE(store.ok()) << path;
    EXPECT_EQ(store.error().outermost(), "invalid store path `" + path + "`");
  }
  EXPECT_TRUE(open_store("nested/ok.json").ok());
}

TEST(Store, SaveFailureIsReportedAndKeepsTheChangeInMemory) {
  TempHome home;
  // A plain file at the folder's own path makes creating the folder fail, so opening works and
  // saving does not.
  TempHome::write(home.root() / "data" / "com.quillmark.app", "a file where the folder goes");
  auto store = open_store("x.json");
  ASSERT_TRUE(store.ok());
  (*store)->set("k", "v");
  auto saved = (*store)->save();
  ASSERT_FALSE(saved.ok());
  // rfind with start 0 can only match at the front, so 0 means that the text begins with these
  // words.
  EXPECT_EQ(saved.error().outermost().rfind("failed to create ", 0), 0u)
      << saved.error().outermost();
  EXPECT_EQ((*store)->get("k"), Json("v"));
}

}  // namespace
}  // namespace quillmark::shell::store
