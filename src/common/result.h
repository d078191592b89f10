#pragma once
// Errors as values. An Error carries a chain of context messages, outermost first:
// the innermost cause is pushed when the failure happens, and every layer that passes
// it on adds its own context in front. Only the outermost message crosses the IPC
// boundary; logs show the whole chain.

#include <cassert>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

namespace quillmark {

class Error {
 public:
  explicit Error(std::string message) { chain_.push_back(std::move(message)); }

  // Wraps this error in a new outermost context message.
  Error context(std::string message) && {
    chain_.insert(chain_.begin(), std::move(message));
    return std::move(*this);
  }
  Error context(std::string message) const& { return Error(*this).context(std::move(message)); }

  const std::string& outermost() const { return chain_.front(); }
  const std::string& root_cause() const { return chain_.back(); }
  const std::vector<std::string>& messages() const { return chain_; }

  // The whole chain joined, as logs show it: "outer: inner: cause".
  std::string chain(std::string_view separator = ": ") const {
    std::string out;
    for (std::size_t i = 0; i < chain_.size(); ++i) {
      if (i != 0) out += separator;
      out += chain_[i];
    }
    return out;
  }

 private:
  std::vector<std::string> chain_;
};

template <class T>
class [[nodiscard]] Result {
 public:
  Result(T value)
      : state_(std::in_place_index<0>, std::move(value)) {}  // NOLINT: implicit by design
  Result(Error error) : state_(std::in_place_index<1>, std::move(error)) {}  // NOLINT
  // A result of another value type whose value converts to T.
  template <class U>
  requires(!std::is_same_v<U, T> && std::is_constructible_v<T, U&&>)
      Result(Result<U>&& other)  // NOLINT: implicit by design
      : state_(other ? std::variant<T, Error>(std::in_place_index<0>, std::move(other).value())
                     : std::variant<T, Error>(std::in_place_index<1>, std::move(other).error())) {}

  bool ok() const { return state_.index() == 0; }
  explicit operator bool() const { return ok(); }

  T& value() & { return std::get<0>(state_); }
  const T& value() const& { return std::get<0>(state_); }
  T&& value() && { return std::get<0>(std::move(state_)); }
  T& operator*() & { return value(); }
  const T& operator*() const& { return value(); }
  T&& operator*() && { return std::move(*this).value(); }
  T* operator->() { return &value(); }
  const T* operator->() const { return &value(); }

  const Error& error() const& { return std::get<1>(state_); }
  Error&& error() && { return std::get<1>(std::move(state_)); }

  // Adds a context message to a failure; a success passes through unchanged.
  Result context(std::string message) && {
    if (ok()) return std::move(*this);
    return std::move(*this).error().context(std::move(message));
  }

 private:
  std::variant<T, Error> state_;
};

template <>
class [[nodiscard]] Result<void> {
 public:
  Result() = default;
  Result(Error error) : error_(std::move(error)) {}  // NOLINT: implicit by design

  bool ok() const { return !error_.has_value(); }
  explicit operator bool() const { return ok(); }

  const Error& error() const& { return *error_; }
  Error&& error() && { return std::move(*error_); }

  Result context(std::string message) && {
    if (ok()) return {};
    return std::move(*error_).context(std::move(message));
  }

 private:
  std::optional<Error> error_;
};

using Status = Result<void>;

inline Status ok_status() { return {}; }

}  // namespace quillmark

// Returns the failure of `expr` from the enclosing function, optionally adding a context.
// For a Result<T>, QM_TRY_ASSIGN(name, expr) binds the value on success.
#define QM_TRY(expr)                                               \
  do {                                                             \
    auto qm_try_result_ = (expr);                                  \
    if (!qm_try_result_) return std::move(qm_try_result_).error(); \
  } while (0)

#define QM_TRY_CONTEXT(expr, message)                                               \
  do {                                                                              \
    auto qm_try_result_ = (expr);                                                   \
    if (!qm_try_result_) return std::move(qm_try_result_).error().context(message); \
  } while (0)

#define QM_CONCAT_INNER(a, b) a##b
#define QM_CONCAT(a, b) QM_CONCAT_INNER(a, b)
#define QM_TRY_ASSIGN(name, expr) QM_TRY_ASSIGN_IMPL(QM_CONCAT(qm_try_, __LINE__), name, expr)
#define QM_TRY_ASSIGN_IMPL(tmp, name, expr) \
  auto tmp = (expr);                        \
  if (!tmp) return std::move(tmp).error();  \
  name = std::move(tmp).value()

// QM_TRY_ASSIGN with a context message put in front of the failure's chain.
#define QM_TRY_ASSIGN_CONTEXT(name, expr, message) \
  QM_TRY_ASSIGN_CONTEXT_IMPL(QM_CONCAT(qm_try_, __LINE__), name, expr, message)
#define QM_TRY_ASSIGN_CONTEXT_IMPL(tmp, name, expr, message) \
  auto tmp = (expr);                                         \
  if (!tmp) return std::move(tmp).error().context(message);  \
  name = std::move(tmp).value()
