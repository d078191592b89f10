// quillmark-dev-signin: runs the development sign-in service until interrupted.
//   quillmark-dev-signin [--port N] [--dir FOLDER] [--client-id ID]

#include <signal.h>

#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>

#include "dev_signin/dev_signin_server.h"

namespace {

// A relative XDG_STATE_HOME is ignored, as the XDG rules require absolute paths. Without HOME the
// folder goes below the current directory.
std::filesystem::path default_dir() {
  if (const char* state = std::getenv("XDG_STATE_HOME"); state != nullptr && state[0] == '/') {
    return std::filesystem::path(state) / "quillmark-dev-signin";
  }
  const char* home = std::getenv("HOME");
  return std::filesystem::path(home != nullptr ? home : ".") / ".local" / "state" /
         "quillmark-dev-signin";
}

// Status 2 marks wrong arguments, while a failed start exits with 1.
int usage() {
  std::cerr << "usage: quillmark-dev-signin [--port N] [--dir FOLDER] [--client-id ID]\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  dev_signin::Options options;
  options.state_dir = default_dir();
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // Every option takes a value, so an argument in last place, such as a lone "--help", ends in
    // the usage text.
    if (i + 1 >= argc) return usage();
    if (arg == "--port") {
      options.port = std::atoi(argv[++i]);
    } else if (arg == "--dir") {
      options.state_dir = argv[++i];
    } else if (arg == "--client-id") {
      options.client_id = argv[++i];
    } else {
      return usage();
    }
  }

  // Blocked signals stay pending until sigwait collects them below. Unblocked, SIGINT or SIGTERM
  // would end the process before server.stop could run.
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGINT);
  sigaddset(&signals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);  // the server's threads inherit the mask

  // The server gets its own copy, so `options` can still be printed below.
  dev_signin::Server server(options);
  std::string error;
  if (!server.start(error)) {
    std::cerr << "quillmark-dev-signin: " << error << "\n";
    return 1;
  }
  // Printed after start because with --port 0 the number is known only then. The flush makes the
  // text visible through a pipe before the program blocks in sigwait.
  std::cout << "Development sign-in service on https://" << server.domain() << "\n"
            << "  domain:         " << server.domain() << "\n"
            << "  client id:      " << options.client_id << "\n"
            << "  CA certificate: " << server.certificates().ca_certificate.string() << "\n"
            << "  user:           " << options.user.name << " <" << options.user.email << ">\n"
            << "Run the program with CURL_CA_BUNDLE set to the CA certificate.\n"
            << std::flush;

  int received = 0;
  sigwait(&signals, &received);
  server.stop();
  return 0;
}
