/*
 * Gives the updater tests their file helpers, base64 and signing. MinisignKey::generate runs the
 * tool to write a key pair and keeps just the two paths; sign writes the data next to them, runs
 * the tool again and reads the signature file back. replace_signature_line undoes the base64
 * wrapping, swaps a line and wraps the text again. The folder belongs to the caller, who must keep
 * it while the key is in use and remove it afterwards. The `minisign` command has to be on the
 * PATH.
 */
#pragma once
// Real minisign key pairs and signatures, made with Debian's minisign tool in a temporary
// folder, in the forms the updater settings and release documents carry (base64 of the
// whole key or signature file).

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

namespace quillmark::testing {

// A file that cannot be opened reads as an empty string, without an error.
inline std::string read_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// The stream is a temporary, so the file is flushed and closed when the statement ends, before a
// command reads it.
inline void write_file(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

inline std::string base64(const std::string& bytes) {
  static constexpr char kAlphabet[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  std::size_t i = 0;
  for (; i + 2 < bytes.size(); i += 3) {
    // Three bytes form 24 bits, cut into four groups of six: "Man" is 0x4D616E, giving 19, 22, 5,
    // 46 and so "TWFu".
    const unsigned n = (static_cast<unsigned char>(bytes[i]) << 16) |
                       (static_cast<unsigned char>(bytes[i + 1]) << 8) |
                       static_cast<unsigned char>(bytes[i + 2]);
    for (int shift : {18, 12, 6, 0}) out += kAlphabet[(n >> shift) & 63];
  }
  // One or two bytes are left, and the missing ones count as zero bits: "M" becomes "TQ==" and
  // "Ma" becomes "TWE=".
  if (const std::size_t rest = bytes.size() - i; rest > 0) {
    unsigned n = static_cast<unsigned char>(bytes[i]) << 16;
    if (rest == 2) n |= static_cast<unsigned char>(bytes[i + 1]) << 8;
    out += kAlphabet[(n >> 18) & 63];
    out += kAlphabet[(n >> 12) & 63];
    out += rest == 2 ? kAlphabet[(n >> 6) & 63] : '=';
    out += '=';
  }
  return out;
}

// Expects text as base64() writes it, without line breaks or other characters from outside the
// alphabet.
inline std::string unbase64(const std::string& text) {
  static const std::string alphabet =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  unsigned buffer = 0;
  int bits = 0;
  for (char c : text) {
    if (c == '=') break;
    buffer = (buffer << 6) | static_cast<unsigned>(alphabet.find(c));
    bits += 6;
    // At most 12 bits are waiting here. For "TWE=" the second character completes "M" and leaves 4
    // bits, the third completes "a" and leaves 2, and the padding ends the loop. Older bits
    // shifted out of buffer are no longer needed.
    if (bits >= 8) {
      bits -= 8;
      out += static_cast<char>((buffer >> bits) & 0xFF);
    }
  }
  return out;
}

// A signature (base64 of the .minisig file) with its line `index` replaced: a tampered copy.
inline std::string replace_signature_line(const std::string& signature, std::size_t index,
                                          const std::string& line) {
  std::istringstream in(unbase64(signature));
  std::string out;
  std::size_t at = 0;
  // Lines count from 0: untrusted comment, signature, trusted comment, signature over the comment.
  // An index past the end changes nothing.
  for (std::string each; std::getline(in, each); ++at) out += (at == index ? line : each) + "\n";
  return base64(out);
}

inline std::filesystem::path make_temp_dir(const std::string& prefix) {
  std::random_device random;
  auto dir = std::filesystem::temp_directory_path() /
             (prefix + std::to_string(random()) + std::to_string(random()));
  std::filesystem::create_directories(dir);
  return dir;
}

// Legacy signs the data itself, Prehashed a hash of it.
enum class SignatureFormat { Prehashed, Legacy };

// Holds paths and no key material, so copies share the same files. A default-constructed one has
// empty paths and is only a place to assign a generated key to.
class MinisignKey {
 public:
  // A fresh key pair without password in `dir`.
  static MinisignKey generate(const std::filesystem::path& dir, const std::string& name) {
    MinisignKey key;
    key.public_file_ = dir / (name + ".pub");
    key.secret_file_ = dir / (name + ".key");
    // `-W` makes a key without a password, so the tool does not stop to ask for one, and `-f`
    // overwrites files of the same name. The quotes allow spaces in the paths.
    const std::string command = "minisign -G -f -W -p '" + key.public_file_.string() + "' -s '" +
                                key.secret_file_.string() + "' >/dev/null 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0) << "minisign could not make a key pair";
    return key;
  }

  // The updater's `pubkey` setting: base64 of the two-line public key file.
  std::string pubkey_setting() const { return base64(read_file(public_file_)); }

  // The release's `signature`: base64 of the whole .minisig file of `data`.
  std::string sign(const std::string& data, SignatureFormat format,
                   const std::string& trusted_comment = "timestamp:1 file:quillmark") const {
    const auto dir = public_file_.parent_path();
    // Shared by all keys, so two keys in one folder do not overwrite each other's packages and
    // signatures.
    static int counter = 0;
    const auto file = dir / ("package-" + std::to_string(++counter));
    write_file(file, data);
    const auto signature = file.string() + ".minisig";
    // trusted_comment ends up between single quotes in a shell command, so it must not contain one
    // itself.
    const std::string command =
        "minisign -S " + std::string(format == SignatureFormat::Legacy ? "-l " : "") + "-s '" +
        secret_file_.string() + "' -m '" + file.string() + "' -x '" + signature + "' -t '" +
        trusted_comment + "' >/dev/null 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0) << "minisign could not sign";
    return base64(read_file(signature));
  }

 private:
  std::filesystem::path public_file_;
  std::filesystem::path secret_file_;
};

}  // namespace quillmark::testing
