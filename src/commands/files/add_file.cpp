// add_file: copies a file the user picked into the application's storage and records it.
// The copy comes first and the row second; a copy whose row cannot be written stays.

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>

#include "commands/files/file_commands.h"
#include "commands/files/file_types.h"
#include "common/digest/sha256.h"
#include "common/json/compact_writer.h"
#include "common/paths.h"
#include "common/text/utf8.h"
#include "contracts/file/file_model.h"
#include "contracts/support/uuid_v7.h"
#include "db/repositories/file_record_checks.h"
#include "db/repositories/files_repository.h"
#include "db/utils/time.h"

namespace quillmark::commands::files {
namespace {

namespace fs = std::filesystem;

// The fixed text the page sees, with the system's reason behind it for the log.
Error io_failure(std::string what, const std::error_code& ec) {
  return Error(ec.message()).context(std::move(what));
}

// Reads in blocks of up to 65536 bytes until read returns 0. A short read is no problem, since
// just the bytes received are appended: 70000 bytes may arrive as 65536 and then 4464.
Result<std::string> read_whole_file(const std::string& path) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return io_failure("cannot open " + path, {errno, std::generic_category()});
  std::string bytes;
  char buffer[1 << 16];
  for (;;) {
    ssize_t count = ::read(fd, buffer, sizeof buffer);
    if (count < 0) {
      // A signal interrupted the call before it read anything, so the same read is tried again.
      if (errno == EINTR) continue;
      // Saved before close, which may overwrite errno.
      std::error_code cause{errno, std::generic_category()};
      ::close(fd);
      return io_failure("cannot read " + path, cause);
    }
    if (count == 0) break;
    bytes.append(buffer, static_cast<std::size_t>(count));
  }
  ::close(fd);
  return bytes;
}

}  // namespace

Result<dispatch::Reply> add_file(const db::DatabaseLocation& database,
                                 const RequestArgs<contracts::FileUploadRequest>& args) {
  const contracts::FileUploadRequest& request = args.request;
  QM_TRY_ASSIGN_CONTEXT(fs::path data_dir, paths::app_data_dir(),
                        "Failed to get application data directory");
  const fs::path files_dir = data_dir / "files";
  std::error_code ec;
  fs::create_directories(files_dir / "documents", ec);
  if (ec) return io_failure("Failed to create documents directory", ec);
  fs::create_directories(files_dir / "images", ec);
  if (ec) return io_failure("Failed to create images directory", ec);

  std::string id = contracts::new_uuid_v7();
  QM_TRY_ASSIGN_CONTEXT(std::string bytes, read_whole_file(request.file_path),
                        "Failed to read file contents");
  std::string hash = digest::sha256_hex(bytes);
  auto extension = file_extension(request.file_path);
  std::string file_type(file_type_for_extension(extension ? lower_case(*extension) : ""));
  QM_TRY(db::validate_file_record(id, file_type));

  const char* folder = file_type == "image" ? "images" : "documents";
  const fs::path stored = files_dir / folder / stored_file_name(id, extension);
  fs::copy_file(request.file_path, stored, fs::copy_options::overwrite_existing, ec);
  if (ec) return io_failure("Failed to copy file to storage", ec);
  auto size = fs::file_size(stored, ec);
  if (ec) return io_failure("Failed to get file metadata", ec);

  contracts::FileModel file;
  file.id = id;
  file.original_name = request.original_name;
  file.file_path = text::to_valid_utf8(stored.string());
  file.file_type = file_type;
  file.file_size = static_cast<std::int64_t>(size);
  file.mime_type = media_type_for_name(stored.filename().string());
  file.hash = std::move(hash);
  file.created_at = db::now_unix_seconds();
  file.updated_at = file.created_at;
  file.sync_status = "pending";

  QM_TRY_ASSIGN_CONTEXT(auto repository, db::FilesRepository::open(database),
                        "Failed to intialise file repository");
  QM_TRY_CONTEXT(repository.insert(file), "Failed to insert file into database");
  std::string reply;
  json::append_json_string(reply, id);
  return dispatch::Reply::compact_text(std::move(reply));
}

}  // namespace quillmark::commands::files
