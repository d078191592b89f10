#pragma once
// A small stand-in for the system browser: it follows the authorize address to the
// sign-in service, takes the redirect it answers with, loads that page from the loopback
// callback server and runs the page's script the way a browser would: it requests the
// script's "/cb" address with the page's full address in "Full-Url".

#include <httplib.h>

#include <filesystem>
#include <functional>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "common/http/url.h"
#include "common/result.h"

namespace quillmark::testing {

class FakeBrowser {
 public:
  // Changes the redirect address before the browser loads it (a tampered callback).
  using Rewrite = std::function<std::string(const std::string& redirect)>;

  explicit FakeBrowser(std::filesystem::path ca_certificate)
      : ca_certificate_(std::move(ca_certificate)) {}
  ~FakeBrowser() { join(); }

  // What the opener does: returns at once, the browser works on its own thread.
  Status open(const std::string& address, Rewrite rewrite = {}) {
    threads_.emplace_back([this, address, rewrite] { visit(address, rewrite); });
    return ok_status();
  }

  void join() {
    for (auto& thread : threads_) {
      if (thread.joinable()) thread.join();
    }
  }

  std::string redirect;  // the address the sign-in service sent the browser to
  std::string page;      // what the callback server answered
  std::string failure;   // why the visit stopped early, if it did

 private:
  void visit(const std::string& address, const Rewrite& rewrite) {
    auto url = http::parse_url(address);
    if (!url) return fail("authorize address: " + url.error().outermost());
    httplib::SSLClient service(url->host, url->port == 0 ? 443 : url->port);
    service.set_ca_cert_path(ca_certificate_.c_str());
    service.enable_server_certificate_verification(true);
    service.set_url_encode(false);  // the address is sent exactly as given, like a browser
    auto answer = service.Get(url->path + "?" + url->query);
    if (!answer) return fail("sign-in service unreachable");
    if (answer->status != 302) return fail("sign-in service answered " + answer->body);
    redirect = answer->get_header_value("Location");
    load_callback(rewrite ? rewrite(redirect) : redirect);
  }

  void load_callback(const std::string& address) {
    auto url = http::parse_url(address);
    if (!url) return fail("redirect address: " + url.error().outermost());
    httplib::Client callback_server(url->host, url->port == 0 ? 80 : url->port);
    callback_server.set_url_encode(false);
    auto answer = callback_server.Get(url->path + (url->has_query ? "?" + url->query : ""));
    if (!answer) return fail("callback server unreachable");
    page = answer->body;
    std::smatch script;
    static const std::regex fetch_call(R"(fetch\("http://([^":/]+):(\d+)(/cb)\")");
    if (!std::regex_search(page, script, fetch_call)) return fail("no callback script");
    httplib::Client script_target(script[1].str(), std::stoi(script[2].str()));
    script_target.Get(script[3].str(), {{"Full-Url", address}});
  }

  void fail(std::string why) { failure = std::move(why); }

  std::filesystem::path ca_certificate_;
  std::vector<std::thread> threads_;
};

}  // namespace quillmark::testing
