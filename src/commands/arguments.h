#pragma once
// The argument lists that several commands share, with their keys in reading order.

#include <string>

#include "common/json/field_table.h"

namespace quillmark::commands {

struct UserArgs {
  std::string user_id;
};
inline const json::FieldTable<UserArgs> kUserArgs{"UserArgs",
                                                  {json::field<&UserArgs::user_id>("userId")}};

// An item or project of a user.
struct UserItemArgs {
  std::string user_id;
  std::string id;
};
inline const json::FieldTable<UserItemArgs> kUserItemArgs{
    "UserItemArgs",
    {json::field<&UserItemArgs::user_id>("userId"), json::field<&UserItemArgs::id>("id")}};

// One structured `request`.
template <class Request>
struct RequestArgs {
  Request request;
};
template <class Request>
inline const json::FieldTable<RequestArgs<Request>> kRequestArgs{
    "RequestArgs", {json::field<&RequestArgs<Request>::request>("request")}};

// `userId`, then a structured `request`.
template <class Request>
struct UserRequestArgs {
  std::string user_id;
  Request request;
};
template <class Request>
inline const json::FieldTable<UserRequestArgs<Request>> kUserRequestArgs{
    "UserRequestArgs",
    {json::field<&UserRequestArgs<Request>::user_id>("userId"),
     json::field<&UserRequestArgs<Request>::request>("request")}};

}  // namespace quillmark::commands
