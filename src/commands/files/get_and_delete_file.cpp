// get_file and delete_file, by the stored file's id alone (files have no user column).

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <filesystem>

#include "commands/files/file_commands.h"
#include "common/log.h"
#include "contracts/file/file_model.h"
#include "db/repositories/files_repository.h"

namespace quillmark::commands::files {
namespace {

// True when `text` holds nothing but Unicode white space.
bool is_blank(std::string_view text) {
  // U8_NEXT reads unsigned bytes and moves i past each code point it decodes. Empty text never
  // enters the loop and so counts as blank.
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
  const auto length = static_cast<std::int32_t>(text.size());
  std::int32_t i = 0;
  while (i < length) {
    UChar32 c = 0;
    U8_NEXT(bytes, i, length, c);
    // U8_NEXT sets c to a negative value for an ill-formed sequence, so malformed text is not
    // blank and goes on to the lookup.
    if (c < 0 || !u_isUWhiteSpace(c)) return false;
  }
  return true;
}

}  // namespace

Result<dispatch::Reply> get_file(const db::DatabaseLocation& database, const FileIdArgs& args) {
  const std::string& file_id = args.file_id;
  if (is_blank(file_id)) return Error("File id cannot be empty");
  QM_TRY_ASSIGN_CONTEXT(auto repository, db::FilesRepository::open(database),
                        "Failed to intialise file repository");
  QM_TRY_ASSIGN_CONTEXT(auto found, repository.find_by_id(file_id),
                        "Failed to retrieve file from database");
  // An unknown id is a normal null reply here, whereas delete_file reports it as an error.
  if (!found) return dispatch::Reply::null();
  return dispatch::Reply::compact_text(contracts::write_file_model_snake_case(*found));
}

Result<dispatch::Reply> delete_file(const db::DatabaseLocation& database, const FileIdArgs& args) {
  const std::string& file_id = args.file_id;
  if (is_blank(file_id)) return Error("File id cannot be empty");
  QM_TRY_ASSIGN_CONTEXT(auto repository, db::FilesRepository::open(database),
                        "Failed to initialise file repository");
  // The lookup and the DELETE are one transaction, so of two calls deleting one file only
  // the first finds it; the stored copy goes once the row's deletion is committed.
  QM_TRY_ASSIGN_CONTEXT(auto transaction, repository.begin_immediate(),
                        "failed to retrieve file from database");
  QM_TRY_ASSIGN_CONTEXT(auto found, repository.find_by_id(file_id),
                        "failed to retrieve file from database");
  if (!found) return Error("File not found with id: " + file_id);
  QM_TRY_CONTEXT(repository.remove(file_id), "Failed to delete file from database");
  QM_TRY_CONTEXT(transaction.commit(), "Failed to delete file from database");
  const std::string& stored = found->file_path;
  std::error_code ec;
  auto status = std::filesystem::symlink_status(stored, ec);
  if (ec || !std::filesystem::exists(status)) return dispatch::Reply::null();
  if (!std::filesystem::remove(stored, ec) || ec) {
    return Error(ec ? ec.message() : "not removed")
        .context("Failed to delete physical file: " + stored);
  }
  log::debug(kCommandsTarget, "Successfully deleted file with id: " + file_id);
  return dispatch::Reply::null();
}

}  // namespace quillmark::commands::files
