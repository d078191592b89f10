// The whole update dialogue against a real local HTTPS update server, with packages
// signed by the minisign tool and the scripted dialogs answering.
#include "lib/update/check_for_updates.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "shell/plugins/updater/support/minisign_tool.h"
#include "shell/plugins/updater/support/update_server.h"

namespace quillmark::update {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;
using testing::MinisignKey;
using testing::SignatureFormat;

constexpr const char* kOldProgram = "old program";
constexpr const char* kCheckFailed = "Update Check Failed";

// What one call of run() left behind: the tests judge the update check by these effects, since it
// is not asked for a result.
struct Outcome {
  std::vector<Json> shown;  // the dialogs, in order
  // Empty unless the check asked the program to end, which tells "did not exit" apart from "exited
  // with 0".
  std::optional<int> exit_code;
  std::string stdout_text;
  std::string executable;  // its contents afterwards
  std::vector<testing::SeenRequest> seen;
  bool package_requested() const {
    return std::any_of(seen.begin(), seen.end(),
                       [](const auto& request) { return request.path == "/package"; });
  }
};

// Gives each test its own temporary folder, signing key and HTTPS server, with `settings_`
// pointing at that server and trusting that key. A test sets the server's answer first, by offer()
// or directly, then calls run() and compares the Outcome. A test that needs other settings changes
// a copy and passes it to run().
class CheckForUpdatesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = testing::make_temp_dir("qm-update-check-");
    // The key is generated inside `dir_`, so the folder has to exist first. Its public half goes
    // into `settings_` below, and packages signed with `key_` are the ones that verify.
    key_ = MinisignKey::generate(dir_, "release");
    server_ = std::make_unique<testing::UpdateServer>();
    settings_.endpoints = {server_->endpoint_template()};
    settings_.pubkey = key_.pubkey_setting();
  }
  void TearDown() override {
    server_.reset();
    fs::remove_all(dir_);
  }

  // The release document offering `version`, in the "platforms" form unless `direct`.
  Json release(const std::string& version, const std::string& signature, bool direct = false) {
    Json document = {
        {"version", version}, {"notes", "Fixes"}, {"pub_date", "2026-12-01T10:00:00Z"}};
    const Json entry = {{"url", server_->package_url()}, {"signature", signature}};
    if (direct) {
      // The direct form has no "platforms" member: "url" and "signature" are merged in beside
      // "version".
      document.update(entry);
    } else {
      document["platforms"] = {{"linux-x86_64", entry}};
    }
    return document;
  }

  // Offers 0.2.0 whose package is `package`, signed as `signature` says.
  void offer(const std::string& package, const std::string& signature, bool direct = false) {
    server_->serve_package(package);
    // 0.2.0 is newer than the 0.1.31 that run() gives as the running version, and
    // update_available() spells it out, so the three have to change together.
    server_->answer_check(200, release("0.2.0", signature, direct).dump());
  }

  // Runs one update check from start to end. The scripted dialogs take `answers` from a file and
  // record what they showed in another. Standard output is captured around the check alone, and
  // the results are gathered once it has returned.
  Outcome run(const std::vector<std::string>& answers,
              const Result<shell::updater::UpdaterSettings>& settings) {
    // A new folder for each run ("dialogs-1", "dialogs-2" and so on) keeps the dialogs of an
    // earlier run in the same test out of this run's record.
    const auto dialogs_dir = dir_ / ("dialogs-" + std::to_string(++runs_));
    fs::create_directories(dialogs_dir);
    // One answer to a line: {"ok"} becomes "ok\n", and no answers give an empty file.
    std::string answer_lines;
    for (const auto& answer : answers) answer_lines += answer + "\n";
    testing::write_file(dialogs_dir / "answers", answer_lines);
    const auto executable = dir_ / "quillmark";
    // Rewritten each time, because an earlier run in the same test may have installed a package
    // here.
    testing::write_file(executable, kOldProgram);

    auto dialogs = shell::make_scripted_dialogs(dialogs_dir);
    Outcome outcome;
    // Ending the program is replaced by noting the code, so the check returns and the test can go
    // on. The lambda holds `outcome` by reference, which is why `outcome` is declared before it.
    UpdateCheckEnvironment environment{.dialogs = *dialogs,
                                       .exit_program = [&](int code) { outcome.exit_code = code; }};
    shell::updater::UpdaterOptions options;
    options.current_version = "0.1.31";
    // Read at each run, so a test can change the limit between two runs.
    options.max_package_bytes = max_package_bytes_;
    // Points the installer at the file in the temporary folder; without it the update would not
    // land where the test looks for it.
    options.executable_path = [executable]() -> Result<fs::path> { return executable; };

    ::testing::internal::CaptureStdout();
    run_update_check(settings, options, environment);
    outcome.stdout_text = ::testing::internal::GetCapturedStdout();

    // The record holds one JSON object to a line, in the order shown; a line that is not JSON
    // throws and fails the test.
    std::istringstream shown(testing::read_file(dialogs_dir / "shown.jsonl"));
    for (std::string line; std::getline(shown, line);) outcome.shown.push_back(Json::parse(line));
    outcome.executable = testing::read_file(executable);
    outcome.seen = server_->seen();
    return outcome;
  }
  Outcome run(const std::vector<std::string>& answers = {}) { return run(answers, settings_); }

  // The record a message dialog is expected to leave. Tests compare whole objects, so a changed,
  // missing or additional member makes them differ.
  static Json message(const std::string& title, const std::string& text, const std::string& kind,
                      const std::string& buttons = "ok") {
    return {{"type", "message"},
            {"title", title},
            {"text", text},
            {"kind", kind},
            {"buttons", buttons}};
  }
  static Json update_available() {
    return message("Update Available",
                   "A new app version 0.2.0 is available. Would you like to update now?", "info",
                   "ok_cancel");
  }

  fs::path dir_;
  MinisignKey key_;
  std::unique_ptr<testing::UpdateServer> server_;
  shell::updater::UpdaterSettings settings_;
  // 1 MiB, far above the few bytes of the packages here, so the limit matters only where a test
  // lowers it.
  std::uint64_t max_package_bytes_ = 1024 * 1024;
  int runs_ = 0;
};

TEST_F(CheckForUpdatesTest, NoNewerVersionIsUpToDate) {
  const Json up_to_date = message("No Updates Available",
                                  "Quillmark\nApp Version 0.1.31\n\nYou're up to date!", "info");
  // The release cases cover equal and lower versions. By semantic versioning 0.1.31-rc.1 comes
  // before 0.1.31, so a program running 0.1.31 is not offered it. The signatures can be any text
  // because no package is fetched.
  const struct {
    const char* name;
    int status;
    std::string body;
  } cases[] = {
      {"204", 204, ""},
      {"same version", 200, release("0.1.31", "unused").dump()},
      {"older version", 200, release("0.1.30", "unused").dump()},
      {"pre-release of the running version", 200, release("0.1.31-rc.1", "unused").dump()},
  };
  for (const auto& c : cases) {
    server_->answer_check(c.status, c.body);
    const auto outcome = run();
    EXPECT_EQ(outcome.shown, std::vector<Json>{up_to_date}) << c.name;
    EXPECT_FALSE(outcome.package_requested()) << c.name;
    EXPECT_FALSE(outcome.exit_code) << c.name;
  }
  // What the server saw: the filled-in path and the JSON Accept header.
  const auto seen = server_->seen();
  // An assertion that stops the test, as front() on an empty list is undefined.
  ASSERT_FALSE(seen.empty());
  EXPECT_EQ(seen.front().path, "/check/Quillmark/quillmark-app/linux/x86_64/0.1.31");
  EXPECT_EQ(seen.front().accept, "application/json");
}

TEST_F(CheckForUpdatesTest, FailedCheckSaysWhy) {
  // `text` is the part after the common prefix, compared in full. The last case offers a newer
  // version but only for Windows, and expects an error, not "up to date".
  const struct {
    const char* name;
    int status;
    std::string body;
    std::string text;
  } cases[] = {
      {"status 500", 500, "{}", "the update server answered with status 500"},
      {"malformed JSON", 200, "{\"version\": ", "the release document is not valid JSON"},
      {"missing platform entry", 200,
       R"({"version":"0.2.0","platforms":{"windows-x86_64":{"url":"u","signature":"s"}}})",
       "the release has no entry for the platform `linux-x86_64`"},
  };
  for (const auto& c : cases) {
    server_->answer_check(c.status, c.body);
    const auto outcome = run();
    EXPECT_EQ(outcome.shown, std::vector<Json>{message(
                                 kCheckFailed, "Failed to check for updates: " + c.text, "error")})
        << c.name;
  }
}

TEST_F(CheckForUpdatesTest, NoNetworkFailsTheCheck) {
  // The settings still name the stopped server's address, so the check has an endpoint that no
  // longer answers.
  server_->stop();
  const auto outcome = run();
  ASSERT_EQ(outcome.shown.size(), 1u);
  EXPECT_EQ(outcome.shown[0]["title"], kCheckFailed);
  EXPECT_EQ(outcome.shown[0]["kind"], "error");
  // rfind with position 0 can match only at the start, so a result of 0 means "begins with". What
  // follows the connection error is left open.
  EXPECT_EQ(outcome.shown[0]["text"].get<std::string>().rfind(
                "Failed to check for updates: Couldn't connect to server", 0),
            0u)
      << outcome.shown[0]["text"];
}

TEST_F(CheckForUpdatesTest, LaterEndpointAnswersWhenAnEarlierOneFails) {
  auto settings = settings_;
  // Nothing listens on port 1 of the loopback.
  settings.endpoints = {"https://127.0.0.1:1/check/{{current_version}}",
                        server_->endpoint_template()};
  // Status 204 means no update. Seeing that dialog alone shows that the second endpoint was asked
  // and the first one's failure was not reported.
  server_->answer_check(204);
  const auto outcome = run({}, settings);
  ASSERT_EQ(outcome.shown.size(), 1u);
  EXPECT_EQ(outcome.shown[0]["title"], "No Updates Available");
}

TEST_F(CheckForUpdatesTest, UnbuildableUpdaterIsNotAvailable) {
  const Json not_available = message("Updates Not Available",
                                     "Update checking is not available in this build.", "warning");
  auto insecure = settings_;
  insecure.endpoints = {"http://127.0.0.1:" + std::to_string(server_->port()) +
                        "/check/{{target}}"};
  auto no_key = settings_;
  no_key.pubkey = "";
  auto bad_key = settings_;
  // Valid base64, but the second line of the decoded text is no key, so this case gets past the
  // decoding that `no_key` never needs.
  bad_key.pubkey = testing::base64("untrusted comment: x\nnot a key\n");
  auto no_endpoint = settings_;
  no_endpoint.endpoints.clear();
  for (const auto& settings : {insecure, no_key, bad_key, no_endpoint}) {
    EXPECT_EQ(run({}, settings).shown, std::vector<Json>{not_available});
  }
  // Settings that could not be read at all arrive as an error and end in the same dialog.
  EXPECT_EQ(run({}, Error("no updater settings")).shown, std::vector<Json>{not_available});
  // Covers all five runs: none of them sent the server a request.
  EXPECT_TRUE(server_->seen().empty());
}

TEST_F(CheckForUpdatesTest, CancelDownloadsNothing) {
  const std::string package = "new program";
  // The package and its signature are good, so the answer "cancel" is the only thing that holds
  // the update back.
  offer(package, key_.sign(package, SignatureFormat::Prehashed));
  const auto outcome = run({"cancel"});
  EXPECT_EQ(outcome.shown, std::vector<Json>{update_available()});
  EXPECT_FALSE(outcome.package_requested());
  EXPECT_EQ(outcome.executable, kOldProgram);
  EXPECT_FALSE(outcome.exit_code);
  EXPECT_EQ(outcome.stdout_text, "");
}

TEST_F(CheckForUpdatesTest, AcceptedUpdateWithGoodSignatureIsInstalledAndEndsTheProgram) {
  const struct {
    const char* name;
    SignatureFormat format;
    bool direct;
  } cases[] = {
      {"prehashed, platforms form", SignatureFormat::Prehashed, false},
      {"legacy, platforms form", SignatureFormat::Legacy, false},
      {"prehashed, direct form", SignatureFormat::Prehashed, true},
  };
  for (const auto& c : cases) {
    // The literal is split after "\x7f" because a hex escape takes every hex digit that follows,
    // and the "E" of "ELF" is one. The case name at the end makes each package different, so the
    // comparison below shows that this case's package was installed.
    const std::string package = std::string(
                                    "\x7f"
                                    "ELF new program ") +
                                c.name;
    offer(package, key_.sign(package, c.format), c.direct);
    const auto outcome = run({"ok"});
    EXPECT_EQ(outcome.shown, std::vector<Json>{update_available()}) << c.name;
    EXPECT_EQ(outcome.executable, package) << c.name;
    // An empty optional is not equal to 0, so this also fails when the program was not asked to
    // exit.
    EXPECT_EQ(outcome.exit_code, 0) << c.name;
    EXPECT_EQ(outcome.stdout_text, "Update download finished\n") << c.name;
    ASSERT_TRUE(outcome.package_requested()) << c.name;
    // The package is the last thing requested; the assertion above guarantees that the list is not
    // empty.
    EXPECT_EQ(outcome.seen.back().accept, "application/octet-stream") << c.name;
  }
}

TEST_F(CheckForUpdatesTest, PackageThatDoesNotVerifyIsNeverInstalled) {
  const std::string package = "new program";
  const auto other_key = MinisignKey::generate(dir_, "other");
  const std::string good = key_.sign(package, SignatureFormat::Prehashed, "timestamp:1 file:q");
  // `why` is the beginning of the reason, since the wrong-key message goes on to name a key.
  // `downloaded` tells whether the finished-download line is printed: it is when verification
  // fails, but not when the signature cannot be read as one.
  const struct {
    const char* name;
    std::string served;
    std::string signature;
    std::string why;
    bool downloaded;
  } cases[] = {
      {"wrong key", package, other_key.sign(package, SignatureFormat::Prehashed),
       "The update package failed verification: the signature was made with key ", true},
      {"corrupted package", "new programme", good,
       "The update package failed verification: the package's signature does not verify", true},
      {"corrupted legacy package", "new progran", key_.sign(package, SignatureFormat::Legacy),
       "The update package failed verification: the package's signature does not verify", true},
      {"trusted comment tampered", package,
       testing::replace_signature_line(good, 2, "trusted comment: timestamp:2 file:q"),
       "The update package failed verification: the signature's trusted comment does not verify",
       true},
      {"signature not minisign", package, testing::base64("garbage"),
       "The release signature is invalid: the signature is not a minisign signature file", false},
  };
  for (const auto& c : cases) {
    server_->answer_check(200, release("0.2.0", c.signature).dump());
    server_->serve_package(c.served);
    const auto outcome = run({"ok"});
    // The offer and then the failure; stopping here on another count keeps the indexes below in
    // range.
    ASSERT_EQ(outcome.shown.size(), 2u) << c.name;
    EXPECT_EQ(outcome.shown[0], update_available()) << c.name;
    EXPECT_EQ(outcome.shown[1]["title"], "Update Failed") << c.name;
    EXPECT_EQ(outcome.shown[1]["kind"], "error") << c.name;
    EXPECT_EQ(outcome.shown[1]["text"].get<std::string>().rfind(
                  "The update was not installed: " + c.why, 0),
              0u)
        << c.name << ": " << outcome.shown[1]["text"];
    EXPECT_EQ(outcome.executable, kOldProgram) << c.name;
    EXPECT_FALSE(outcome.exit_code) << c.name;
    EXPECT_EQ(outcome.stdout_text, c.downloaded ? "Update download finished\n" : "") << c.name;
  }
}

TEST_F(CheckForUpdatesTest, FailedDownloadIsNeverInstalled) {
  const std::string package = "new program";
  const std::string signature = key_.sign(package, SignatureFormat::Prehashed);
  // Set once for both runs below: the offer stays good and only the download changes.
  server_->answer_check(200, release("0.2.0", signature).dump());

  server_->serve_package(package, 404);
  auto outcome = run({"ok"});
  ASSERT_EQ(outcome.shown.size(), 2u);
  EXPECT_EQ(outcome.shown[1]["text"],
            "The update was not installed: Download request failed with status: 404");

  // Larger than the limit: refused before it is complete.
  server_->serve_package(package);
  // "new program" has 11 bytes, so the limit becomes 10 and the package is too large by a single
  // byte.
  max_package_bytes_ = package.size() - 1;
  outcome = run({"ok"});
  ASSERT_EQ(outcome.shown.size(), 2u);
  EXPECT_EQ(outcome.shown[1]["title"], "Update Failed");
  EXPECT_EQ(outcome.executable, kOldProgram);
  // The finished-download line is missing, which sets this apart from a package that arrived whole
  // and then failed verification.
  EXPECT_EQ(outcome.stdout_text, "");
  EXPECT_FALSE(outcome.exit_code);
}

}  // namespace
}  // namespace quillmark::update
