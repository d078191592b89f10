#pragma once
// The one answer to a call, awaited with a limit: an answer that never comes fails the test
// within kWaitLimit instead of holding it until CTest's time-out.

#include <gtest/gtest.h>

#include <future>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>

#include "shell/ipc/invoke.h"
#include "support/wait_limit.h"

namespace quillmark::testing {

// The error text a call gets in place of an answer that did not come.
inline constexpr std::string_view kNoAnswer = "no answer within the wait limit";

// One call's answer to come.
class AnswerWait {
 public:
  explicit AnswerWait(std::string command)
      : command_(std::move(command)),
        answered_(std::make_shared<std::promise<shell::InvokeResponse>>()),
        future_(answered_->get_future()) {}

  // For the call's Invoke. The promise lives as long as the responder, so an answer after
  // the limit lands nowhere harmful.
  shell::Responder responder() const {
    return shell::Responder([answered = answered_](shell::InvokeResponse response) {
      answered->set_value(std::move(response));
    });
  }

  // The answer; a test failure and an error answer of kNoAnswer when none came in time.
  shell::InvokeResponse get() {
    if (future_.wait_for(kWaitLimit) != std::future_status::ready) {
      ADD_FAILURE() << command_ << ": " << kNoAnswer << " (" << kWaitLimit.count() << " s)";
      return {shell::InvokeResponse::Kind::Error, std::string(kNoAnswer), {}};
    }
    return future_.get();
  }

 private:
  std::string command_;
  std::shared_ptr<std::promise<shell::InvokeResponse>> answered_;
  std::future<shell::InvokeResponse> future_;
};

// Gives `invoke` a responder and hands it to `send`, which returns whether a handler took
// the call, or nothing when one always does: the answer to wait for, no value when none did.
template <class Send>
std::optional<AnswerWait> send_call(shell::Invoke invoke, Send&& send) {
  AnswerWait answer(invoke.command);
  invoke.responder = answer.responder();
  if constexpr (std::is_void_v<std::invoke_result_t<Send&, shell::Invoke&&>>) {
    send(std::move(invoke));
  } else if (!send(std::move(invoke))) {
    return std::nullopt;
  }
  return answer;
}

// The same, and waits for the answer.
template <class Send>
std::optional<shell::InvokeResponse> answer_of(shell::Invoke invoke, Send&& send) {
  auto answer = send_call(std::move(invoke), send);
  if (!answer) return std::nullopt;
  return answer->get();
}

}  // namespace quillmark::testing
