// add_file, get_file and delete_file with real files under a temporary data folder.

#include <fstream>

#include "common/digest/sha256.h"
#include "kb_harness.h"

namespace quillmark::testing {
namespace {

using nlohmann::json;
namespace fs = std::filesystem;

// Gives each test a source folder of its own, with a fresh id in its name, next to the data
// folder. The database and the storage folder come from the shared KbEnvironment, so tests look
// for their own ids or compare counts before and after, and do not expect an empty store.
class Files : public ::testing::Test {
 protected:
  void SetUp() override {
    sources_ =
        KbEnvironment::get().data_home().parent_path() / ("sources-" + contracts::new_uuid_v7());
    fs::create_directories(sources_);
  }
  void TearDown() override { fs::remove_all(sources_); }

  fs::path source(const std::string& name, const std::string& bytes) {
    fs::path path = sources_ / name;
    // The unnamed stream closes at the end of the statement, so the bytes are on disk before a
    // command reads them. Binary mode keeps them unchanged for the size and hash checks.
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }
  Reply add(const fs::path& path, const std::string& original_name) {
    return call("add_file",
                json{{"request", {{"filePath", path.string()}, {"originalName", original_name}}}});
  }
  json get(const std::string& id) {
    auto reply = call("get_file", json{{"fileId", id}});
    EXPECT_TRUE(reply.ok) << reply;
    // Indexing a null json by name yields null, so after a failed call the caller's comparisons
    // fail one by one without throwing.
    return reply.ok ? reply.json() : json();
  }

  fs::path sources_;
  fs::path storage_ = KbEnvironment::get().app_data() / "files";
};

TEST_F(Files, AddFileClassifiesNamesAndRecordsTheCopy) {
  struct Case {
    std::string name;
    std::string type;
    std::string folder;
    std::string stored_suffix;  // after the id
    json mime;
  };
  const Case cases[] = {
      {"Photo.JPG", "image", "images", ".jpg", "image/jpeg"},
      {"archive.tar.gz", "other", "documents", ".gz", "application/gzip"},
      {"README", "other", "documents", "", nullptr},
      {"notes.", "other", "documents", "", nullptr},
      {".bashrc", "other", "documents", "", nullptr},
      {"main.RS", "code", "documents", ".rs", "text/x-rust"},
      {"guide.Markdown", "text", "documents", ".markdown", "text/markdown"},
      {"report.pdf", "pdf", "documents", ".pdf", "application/pdf"},
      {"letter.DOCX", "document", "documents", ".docx",
       "application/vnd.openxmlformats-officedocument.wordprocessingml.document"},
      {"data.abcdefghijk", "other", "documents", "", nullptr},
      {"data.abcdefghij", "other", "documents", ".abcdefghij", nullptr},
      {"f.\xD0\xA4\xD0\x90\xD0\x99\xD0\x9B\xD0\xAB", "other", "documents",
       ".\xD1\x84\xD0\xB0\xD0\xB9\xD0\xBB\xD1\x8B", nullptr},  // 5 Cyrillic letters, 10 bytes
      {"f.\xD1\x84\xD0\xB0\xD0\xB9\xD0\xBB\xD0\xB8\xD0\xBA", "other", "documents", "",
       nullptr},  // 6 Cyrillic letters, 12 bytes
  };
  for (const auto& c : cases) {
    std::string bytes = "bytes of " + c.name;
    auto reply = add(source(c.name, bytes), c.name);
    ASSERT_TRUE(reply.ok) << c.name << ": " << reply;
    std::string id = reply.json();
    EXPECT_EQ(id.size(), 36u);
    EXPECT_EQ(reply.text, "\"" + id + "\"");
    fs::path stored = storage_ / c.folder / (id + c.stored_suffix);
    EXPECT_TRUE(fs::is_regular_file(stored)) << c.name << " -> " << stored;
    auto record = get(id);
    EXPECT_EQ(record["file_type"], c.type) << c.name;
    EXPECT_EQ(record["file_path"], stored.string()) << c.name;
    EXPECT_EQ(record["mime_type"], c.mime) << c.name;
    EXPECT_EQ(record["file_size"], bytes.size());
    EXPECT_EQ(record["hash"], digest::sha256_hex(bytes));
    EXPECT_EQ(record["original_name"], c.name);
  }
  EXPECT_TRUE(fs::is_directory(storage_ / "images"));
  EXPECT_TRUE(fs::is_directory(storage_ / "documents"));
}

TEST_F(Files, EmptyFilesSameSourceTwiceAndTheRecordAsWritten) {
  fs::path empty = source("empty.txt", "");
  // The original name is empty here, yet the record below has the .txt suffix and the text type,
  // so both are taken from the source path.
  auto first = add(empty, "");
  auto second = add(empty, "other name");
  ASSERT_TRUE(first.ok && second.ok) << first << second;
  std::string id = first.json();
  // Adding the same source twice gives two records with equal hashes: content is not shared
  // between them.
  EXPECT_NE(id, second.json().get<std::string>());
  auto reply = call("get_file", json{{"fileId", id}});
  auto record = reply.json();
  EXPECT_EQ(record["file_size"], 0);
  // The SHA-256 digest of zero bytes.
  EXPECT_EQ(record["hash"], "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
  EXPECT_EQ(get(second.json())["hash"], record["hash"]);
  // Comparing the raw text also fixes the order of the members, and shows that a new record has
  // updated_at equal to created_at.
  EXPECT_EQ(reply.text,
            "{\"id\":\"" + id + "\",\"original_name\":\"\",\"file_path\":\"" +
                (storage_ / "documents" / (id + ".txt")).string() +
                "\",\"file_type\":\"text\",\"file_size\":0,\"mime_type\":\"text/plain\","
                "\"hash\":\"" +
                record["hash"].get<std::string>() + "\",\"created_at\":" +
                record["created_at"].dump() + ",\"updated_at\":" + record["created_at"].dump() +
                ",\"sync_status\":\"pending\",\"cloud_url\":null}");
}

TEST_F(Files, AddFileFailures) {
  EXPECT_EQ(add(sources_ / "missing.png", "m").text, "Failed to read file contents");
  // A folder exists but cannot be read as a file, and gets the same message as a missing path.
  EXPECT_EQ(add(sources_, "a folder").text, "Failed to read file contents");
  EXPECT_EQ(call("add_file", json{{"request", {{"filePath", "/x"}}}}).text,
            "invalid args `request` for command `add_file`: missing field `originalName`");
  // An array is taken as the struct's members by position, so a single element is reported as a
  // wrong length and not as a missing field.
  EXPECT_EQ(call("add_file", json{{"request", json::array({"/x"})}}).text,
            "invalid args `request` for command `add_file`: invalid length 1, expected struct "
            "FileUploadRequest with 2 elements");

  // A refused insert leaves the copy without a row.
  KbDb db;
  // The trigger makes every insert into files fail, which lets the command copy the file and then
  // stop at the database step.
  db.exec(
      "CREATE TRIGGER refuse_files BEFORE INSERT ON files BEGIN SELECT RAISE(ABORT, 'no'); END");
  auto count_copies = [&] {
    return std::distance(fs::directory_iterator(storage_ / "documents"), fs::directory_iterator());
  };
  auto before = count_copies();
  EXPECT_EQ(add(source("kept.bin", "x"), "kept.bin").text, "Failed to insert file into database");
  // Dropped straight after the call, because later tests use the same database.
  db.exec("DROP TRIGGER refuse_files");
  EXPECT_EQ(count_copies(), before + 1);
}

TEST_F(Files, GetFileIdRules) {
  auto added = add(source("a.txt", "a"), "a.txt");
  std::string id = added.json();
  EXPECT_EQ(get(id)["id"], id);
  // The id is looked up exactly as given: spaces around a real id make it an unknown one, which
  // answers null and is no error.
  EXPECT_EQ(call("get_file", json{{"fileId", " " + id + " "}}).text, "null");
  EXPECT_EQ(call("get_file", json{{"fileId", "missing"}}).text, "null");
  // Blank covers more than ASCII: the last text is U+3000, the ideographic space.
  for (const char* blank : {"", " ", "\t\n", "\xE3\x80\x80"}) {
    EXPECT_EQ(call("get_file", json{{"fileId", blank}}).text, "File id cannot be empty");
    EXPECT_EQ(call("delete_file", json{{"fileId", blank}}).text, "File id cannot be empty");
  }
  EXPECT_EQ(
      call("get_file").text,
      "invalid args `fileId` for command `get_file`: command get_file missing required key fileId");
}

TEST_F(Files, DeleteFileRemovesTheRowThenTheCopy) {
  auto added = add(source("pic.png", "png"), "pic.png");
  std::string id = added.json();
  fs::path stored = get(id)["file_path"].get<std::string>();
  std::string user = fresh_user();
  json request = {{"userId", user},
                  {"knowledgeItemType", "design"},
                  {"title", "d"},
                  {"tags", json::array()},
                  {"fileId", id}};
  ASSERT_EQ(call("create_knowledge_item", json{{"request", request}}).text, "null");
  std::string item = call("get_knowledge_items", json{{"userId", user}}).json()[0]["id"];

  EXPECT_EQ(call("delete_file", json{{"fileId", id}}).text, "null");
  EXPECT_FALSE(fs::exists(stored));
  EXPECT_EQ(call("get_file", json{{"fileId", id}}).text, "null");
  // Deleting an unknown id is an error, although getting one just answers null.
  EXPECT_EQ(call("delete_file", json{{"fileId", id}}).text, "File not found with id: " + id);
  auto with_file =
      call("get_knowledge_item_with_file", json{{"userId", user}, {"id", item}}).json();
  // The knowledge item outlives its file: it is still found, with null in the file's place.
  EXPECT_TRUE(with_file["file"].is_null());
  EXPECT_EQ(with_file["knowledgeItem"]["title"], "d");

  // A copy already gone is no failure.
  std::string second = add(source("gone.txt", "g"), "gone.txt").json();
  fs::remove(get(second)["file_path"].get<std::string>());
  EXPECT_EQ(call("delete_file", json{{"fileId", second}}).text, "null");
  EXPECT_EQ(call("get_file", json{{"fileId", second}}).text, "null");

  // A copy that cannot be removed fails after the row is gone.
  std::string third = add(source("stuck.txt", "s"), "stuck.txt").json();
  fs::path blocker = sources_ / "not-empty";
  // A folder with something in it cannot be removed by a plain, non-recursive delete, so it stands
  // for a copy that will not go.
  fs::create_directories(blocker / "inside");
  KbDb db;
  // Points the row at that folder, since the command takes the path to delete from the record.
  db.exec("UPDATE files SET file_path = ?1 WHERE id = ?2", {blocker.string(), third});
  EXPECT_EQ(call("delete_file", json{{"fileId", third}}).text,
            "Failed to delete physical file: " + blocker.string());
  // The row goes first and is not restored, so after this failure the id is already unknown to
  // get_file.
  EXPECT_EQ(call("get_file", json{{"fileId", third}}).text, "null");
}

}  // namespace
}  // namespace quillmark::testing
