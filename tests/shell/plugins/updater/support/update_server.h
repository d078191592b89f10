/*
 * Runs a TLS server on a background thread for as long as the object lives, so a test can use
 * base_url() once the constructor returns. The test thread sets canned answers and reads the
 * request log while the server thread answers, and mutex_ guards what both touch. Teardown joins
 * the thread before ca_.remove() runs. The CA variable belongs to the whole process, so two
 * servers must not overlap in time.
 */
#pragma once
// A local HTTPS update server on an ephemeral loopback port with a certificate from a
// throw-away CA of its own (made trusted through CURL_CA_BUNDLE). It answers the check at any path
// under /check/ with the configured status and body, serves the package at /package, and
// records every request it saw.

#include <gtest/gtest.h>
#include <httplib.h>
#include <stdlib.h>

#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "common/http/test_ca.h"
#include "support/eventually.h"

namespace quillmark::testing {

struct SeenRequest {
  std::string path;
  std::string accept;
};

class UpdateServer {
 public:
  UpdateServer()
      : ca_(TestCa::make()),
        server_(
            std::make_unique<httplib::SSLServer>(ca_.server_pem.c_str(), ca_.server_key.c_str())) {
    server_->Get("/check/.*", [this](const httplib::Request& request, httplib::Response& reply) {
      record(request);
      // record() has taken and released mutex_ by now; the mutex is not recursive, so locking
      // before that call would deadlock.
      std::lock_guard lock(mutex_);
      reply.status = check_status_;
      if (check_status_ != 204) reply.set_content(check_body_, "application/json");
    });
    server_->Get("/package", [this](const httplib::Request& request, httplib::Response& reply) {
      record(request);
      std::lock_guard lock(mutex_);
      reply.status = package_status_;
      reply.set_content(package_, "application/octet-stream");
    });
    port_ = server_->bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    // httplib's stop() does nothing until the server is running, so an early stop() without this
    // wait could leave join() blocked for good.
    EXPECT_TRUE(port_ <= 0 || eventually([this] { return server_->is_running(); }))
        << "update server";
    setenv("CURL_CA_BUNDLE", ca_.ca_pem.c_str(), 1);
  }

  ~UpdateServer() {
    stop();
    unsetenv("CURL_CA_BUNDLE");
    ca_.remove();
  }

  void stop() {
    // A test may stop the server early; the destructor's second call then finds nothing to join.
    if (!thread_.joinable()) return;
    server_->stop();
    thread_.join();
  }

  int port() const { return port_; }
  std::string base_url() const { return "https://127.0.0.1:" + std::to_string(port_); }
  std::string endpoint_template() const {
    return base_url() + "/check/Quillmark/quillmark-app/{{target}}/{{arch}}/{{current_version}}";
  }
  std::string package_url() const { return base_url() + "/package"; }

  void answer_check(int status, std::string body = {}) {
    std::lock_guard lock(mutex_);
    check_status_ = status;
    check_body_ = std::move(body);
  }
  void serve_package(std::string bytes, int status = 200) {
    std::lock_guard lock(mutex_);
    package_ = std::move(bytes);
    package_status_ = status;
  }

  std::vector<SeenRequest> seen() const {
    std::lock_guard lock(mutex_);
    return seen_;
  }

 private:
  void record(const httplib::Request& request) {
    std::lock_guard lock(mutex_);
    // A request without the header is recorded with an empty accept.
    seen_.push_back({request.path, request.get_header_value("Accept")});
  }

  // Declared before server_, whose construction reads the certificate and key paths from it.
  TestCa ca_;
  std::unique_ptr<httplib::SSLServer> server_;
  std::thread thread_;
  int port_ = 0;
  mutable std::mutex mutex_;
  int check_status_ = 204;
  std::string check_body_;
  std::string package_;
  int package_status_ = 200;
  std::vector<SeenRequest> seen_;
};

}  // namespace quillmark::testing
