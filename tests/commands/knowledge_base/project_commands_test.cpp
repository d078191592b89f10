// The five project commands on a real database file.

#include "kb_harness.h"

namespace quillmark::testing {
namespace {

using nlohmann::json;

// The request is taken by value, and userId is set last, so it replaces one that the caller put
// in. Success is the reply text "null", so callers compare the text.
Reply create_project(const std::string& user, json request) {
  request["userId"] = user;
  return call("create_project", json{{"request", request}});
}

// A failed call is reported as a test failure and then gives an empty array, so the caller can go
// on without parsing an error text as JSON.
json projects_of(const std::string& user, json extra = json::object()) {
  extra["userId"] = user;
  auto reply = call("get_projects", extra);
  EXPECT_TRUE(reply.ok) << reply;
  return reply.ok ? reply.json() : json::array();
}

// Missing, null and empty tags all end up as SQL NULL and come back as null. An empty description
// is different: it is stored as an empty string, not as NULL.
TEST(Projects, CreateStoresANewIdAndTagsAsJsonOrNull) {
  struct Case {
    json request;
    std::string tags_column;
    json tags_reply;
    std::string description_column;
  };
  const Case cases[] = {
      {{{"name", "n"}}, "NULL", nullptr, "NULL"},
      {{{"name", "n"}, {"tags", nullptr}, {"description", nullptr}}, "NULL", nullptr, "NULL"},
      {{{"name", "n"}, {"tags", json::array()}, {"description", ""}}, "NULL", nullptr, ""},
      {{{"name", "n"}, {"tags", {"a", "b \"c\""}}, {"description", " d "}},
       "[\"a\",\"b \\\"c\\\"\"]",
       json({"a", "b \"c\""}),
       " d "},
      {{{"name", "n"}, {"id", "mine"}, {"createdAt", 1}, {"updatedAt", 2}},
       "NULL",
       nullptr,
       "NULL"},
  };
  for (const auto& c : cases) {
    // A new user for each case keeps the list at exactly one project.
    std::string user = fresh_user();
    ASSERT_EQ(create_project(user, c.request).text, "null") << c.request.dump();
    auto listed = projects_of(user);
    ASSERT_EQ(listed.size(), 1u);
    std::string id = listed[0]["id"];
    // A UUID in text form has 36 characters: 32 hex digits and 4 hyphens. The id "mine" from the
    // last case must not be used.
    EXPECT_EQ(id.size(), 36u);
    EXPECT_NE(id, "mine");
    EXPECT_EQ(listed[0]["tags"], c.tags_reply) << c.request.dump();
    // The last case sends createdAt 1 and updatedAt 2. If they were taken over, the two values
    // would differ here.
    EXPECT_EQ(listed[0]["createdAt"], listed[0]["updatedAt"]);
    // Reads the columns themselves, since the reply does not show in which form the tags are
    // stored.
    KbDb db;
    EXPECT_EQ(db.scalar("SELECT tags FROM projects WHERE id = ?1", {id}), c.tags_column);
    EXPECT_EQ(db.scalar("SELECT description FROM projects WHERE id = ?1", {id}),
              c.description_column);
  }
  EXPECT_EQ(create_project(fresh_user(), json::object()).text,
            "invalid args `request` for command `create_project`: missing field `name`");
}

TEST(Projects, ListsNewestChangeFirstWithPaging) {
  std::string user = fresh_user();
  KbDb db;
  for (int i = 1; i <= 4; ++i) {
    // Rows are written directly so that updated_at is known: 10, 20, 30 and 40 for p1 to p4.
    // created_at is the same for all of them, so it cannot be what orders the list.
    db.exec(
        "INSERT INTO projects (id, user_id, name, created_at, updated_at) VALUES (?1, ?2, ?3, 1, "
        "?4)",
        {contracts::new_uuid_v7(), user, "p" + std::to_string(i), std::to_string(i * 10)});
  }
  // This row of another user has the newest change, 99. It would lead the lists below if the query
  // did not filter by user.
  db.exec(
      "INSERT INTO projects (id, user_id, name, created_at, updated_at) VALUES (?1, ?2, 'x', 1, "
      "99)",
      {contracts::new_uuid_v7(), fresh_user()});
  auto names = [&](json extra) {
    std::vector<std::string> out;
    for (const auto& project : projects_of(user, extra)) out.push_back(project["name"]);
    return out;
  };
  using V = std::vector<std::string>;
  EXPECT_EQ(names(json::object()), (V{"p4", "p3", "p2", "p1"}));
  EXPECT_EQ(names({{"limit", 2}}), (V{"p4", "p3"}));
  // The order is p4, p3, p2, p1; offset 1 skips p4 and limit 2 takes the next two.
  EXPECT_EQ(names({{"limit", 2}, {"offset", 1}}), (V{"p3", "p2"}));
  // An offset without a limit has no effect: the full list comes back.
  EXPECT_EQ(names({{"offset", 2}}), (V{"p4", "p3", "p2", "p1"}));
  // Zero is a real limit and gives an empty list, while the null in the next line means no limit.
  // That line also shows that an unknown key such as appState is ignored.
  EXPECT_EQ(names({{"limit", 0}}), V{});
  EXPECT_EQ(names({{"limit", nullptr}, {"appState", 1}}), (V{"p4", "p3", "p2", "p1"}));
  EXPECT_EQ(projects_of(fresh_user()), json::array());
  // The limit is unsigned, so a negative number is refused while the arguments are read.
  EXPECT_EQ(
      call("get_projects", json{{"userId", user}, {"limit", -1}}).text,
      "invalid args `limit` for command `get_projects`: invalid value: integer `-1`, expected u64");
  EXPECT_EQ(
      call("get_projects").text,
      "invalid args `userId` for command `get_projects`: command get_projects missing required "
      "key userId");

  // The tags are valid JSON but hold a number instead of a string. One such row fails the whole
  // list; it is not left out. It comes last because the user's lists above must still succeed.
  db.exec(
      "INSERT INTO projects (id, user_id, name, tags, created_at, updated_at) VALUES (?1, ?2, "
      "'bad', '[1]', 1, 1)",
      {contracts::new_uuid_v7(), user});
  EXPECT_EQ(call("get_projects", json{{"userId", user}}).text,
            "Failed to convert ProjectModels to Projects");
}

TEST(Projects, GetUpdateAndDeleteAreScopedToTheUser) {
  std::string owner = fresh_user();
  std::string stranger = fresh_user();
  ASSERT_EQ(create_project(owner, {{"name", "n"}, {"description", "d"}, {"tags", {"t"}}}).text,
            "null");
  json project = projects_of(owner)[0];
  std::string id = project["id"];
  auto get = [&](const std::string& as) {
    return call("get_project", json{{"userId", as}, {"id", id}});
  };
  // The raw text is compared, not parsed JSON, so the order of the keys is checked as well.
  EXPECT_EQ(get(owner).text, "{\"id\":\"" + id + "\",\"userId\":\"" + owner +
                                 "\",\"name\":\"n\",\"description\":\"d\",\"tags\":[\"t\"],"
                                 "\"createdAt\":" +
                                 project["createdAt"].dump() +
                                 ",\"updatedAt\":" + project["updatedAt"].dump() + "}");
  // Another user's project reads as null, just as a deleted one does further down.
  EXPECT_EQ(get(stranger).text, "null");

  // The owner comes from the argument, never from the request.
  json as_owner = {{"id", id}, {"name", "x"}, {"userId", owner}};
  // The answer for a foreign project is the same as for an id that does not exist.
  EXPECT_EQ(call("update_project", json{{"userId", stranger}, {"request", as_owner}}).text,
            "Project with id '" + id + "' not found");
  EXPECT_EQ(get(owner).json()["name"], "n");
  EXPECT_EQ(
      call("update_project", json{{"userId", owner}, {"request", {{"id", "nope"}, {"name", "x"}}}})
          .text,
      "Project with id 'nope' not found");

  // An update replaces name, description and tags as a whole.
  ASSERT_EQ(call("update_project",
                 json{{"userId", owner}, {"request", {{"id", id}, {"name", "renamed"}}}})
                .text,
            "null");
  auto updated = get(owner).json();
  EXPECT_EQ(updated["name"], "renamed");
  EXPECT_TRUE(updated["description"].is_null());
  EXPECT_TRUE(updated["tags"].is_null());
  // The creation time survives an update, and so does the owner.
  EXPECT_EQ(updated["createdAt"], project["createdAt"]);
  EXPECT_EQ(updated["userId"], owner);

  // Deleting a foreign project answers "null" like a successful delete, so only the read that
  // follows proves that the project is still there.
  EXPECT_EQ(call("delete_project", json{{"userId", stranger}, {"request", {{"id", id}}}}).text,
            "null");
  EXPECT_EQ(get(owner).json()["id"], id);
  // The request may also be an array, whose first element is taken as the id.
  EXPECT_EQ(call("delete_project", json{{"userId", owner}, {"request", json::array({id})}}).text,
            "null");
  EXPECT_EQ(get(owner).text, "null");
  // Deleting an id that does not exist is not an error.
  EXPECT_EQ(call("delete_project", json{{"userId", owner}, {"request", {{"id", "nope"}}}}).text,
            "null");
}

TEST(Projects, DeletingAProjectKeepsItsItems) {
  std::string user = fresh_user();
  ASSERT_EQ(create_project(user, {{"name", "n"}}).text, "null");
  std::string project = projects_of(user)[0]["id"];
  json request = {{"userId", user},
                  {"projectId", project},
                  {"knowledgeItemType", "note"},
                  {"title", "kept"},
                  {"tags", json::array()}};
  // The item is created with the project's id, so the delete below has a reference to deal with.
  ASSERT_EQ(call("create_knowledge_item", json{{"request", request}}).text, "null");
  ASSERT_EQ(call("delete_project", json{{"userId", user}, {"request", {{"id", project}}}}).text,
            "null");
  auto items = call("get_knowledge_items", json{{"userId", user}}).json();
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items[0]["title"], "kept");
  // The item outlives its project and its reference becomes null, so it does not point to a row
  // that is gone.
  EXPECT_TRUE(items[0]["projectId"].is_null());
}

}  // namespace
}  // namespace quillmark::testing
