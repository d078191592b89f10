/*
 * Runs openssl through one shell script that leaves a self-signed CA certificate, a server key and
 * a server certificate signed by that CA in a folder of their own. Nothing deletes the folder by
 * itself, private keys included, so the caller must end with remove().
 */
#pragma once
// A throw-away certificate authority and a server certificate for localhost and
// 127.0.0.1, made with the openssl tool in a fresh temporary folder.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

namespace quillmark::testing {

struct TestCa {
  std::filesystem::path dir;
  std::filesystem::path ca_pem;
  std::filesystem::path server_pem;
  std::filesystem::path server_key;

  static TestCa make() {
    TestCa ca;
    std::random_device random;
    ca.dir = std::filesystem::temp_directory_path() /
             ("qm-test-ca-" + std::to_string(random()) + std::to_string(random()));
    std::filesystem::create_directories(ca.dir);
    ca.ca_pem = ca.dir / "ca.pem";
    ca.server_pem = ca.dir / "server.pem";
    ca.server_key = ca.dir / "server.key";
    // Written before the script, which reads it by relative name. The temporary stream closes at
    // the end of this statement, so openssl sees the whole line.
    std::ofstream(ca.dir / "ext.cnf") << "subjectAltName=DNS:localhost,IP:127.0.0.1\n";
    const std::string d = "'" + ca.dir.string() + "'";
    const std::string ec = " -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes ";
    const std::string script =
        "cd " + d + " && openssl req -x509" + ec +
        "-keyout ca.key -out ca.pem -days 2 -subj '/CN=Quillmark Test CA' && "
        "openssl req" +
        ec +
        "-keyout server.key -out server.csr -subj '/CN=localhost' && "
        "openssl x509 -req -in server.csr -CA ca.pem -CAkey ca.key -CAcreateserial "
        "-out server.pem -days 2 -extfile ext.cnf";
    // The parentheses make the redirection cover the whole && chain, not just its last command.
    const std::string command = "(" + script + ") >/dev/null 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0) << "openssl could not make the test CA";
    return ca;
  }

  void remove() const {
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
  }
};

}  // namespace quillmark::testing
