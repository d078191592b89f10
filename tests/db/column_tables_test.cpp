// The repositories' column tables as the log records show a row: the model's name, then
// every column with its value, one per line, in the table's order.

#include <gtest/gtest.h>

#include "db/repositories/files_repository.h"
#include "db/repositories/knowledge_items_repository.h"

namespace quillmark::db {
namespace {

TEST(ColumnTables, KnowledgeItemRowOverLines) {
  contracts::KnowledgeItemModel model;
  model.id = "i1";
  model.user_id = "u1";
  model.title = "Title";
  model.content = "{}";
  model.content_hash = "h";
  model.knowledge_item_type = "note";
  model.content_format = "md";
  model.created_at = 10;
  model.updated_at = 20;
  model.embedding_status = "pending";
  EXPECT_EQ(knowledge_item_columns().debug_text(model),
            "KnowledgeItemModel {\n"
            "    id: \"i1\",\n"
            "    user_id: \"u1\",\n"
            "    title: \"Title\",\n"
            "    content: \"{}\",\n"
            "    content_hash: \"h\",\n"
            "    knowledge_item_type: \"note\",\n"
            "    content_format: Some(\n"
            "        \"md\",\n"
            "    ),\n"
            "    source: None,\n"
            "    source_type: None,\n"
            "    metadata: None,\n"
            "    is_favourite: false,\n"
            "    created_at: 10,\n"
            "    updated_at: 20,\n"
            "    embedding_status: \"pending\",\n"
            "    file_id: None,\n"
            "    project_id: None,\n"
            "}");
}

TEST(ColumnTables, FileRowOverLines) {
  contracts::FileModel file;
  file.id = "f1";
  file.original_name = "a.png";
  file.file_path = "/d/f1.png";
  file.file_type = "image";
  file.file_size = 3;
  file.mime_type = "image/png";
  file.hash = "ab";
  file.created_at = 5;
  file.updated_at = 5;
  file.sync_status = "pending";
  EXPECT_EQ(file_columns().debug_text(file),
            "FileModel {\n"
            "    id: \"f1\",\n"
            "    original_name: \"a.png\",\n"
            "    file_path: \"/d/f1.png\",\n"
            "    file_type: \"image\",\n"
            "    file_size: 3,\n"
            "    mime_type: Some(\n"
            "        \"image/png\",\n"
            "    ),\n"
            "    hash: \"ab\",\n"
            "    created_at: 5,\n"
            "    updated_at: 5,\n"
            "    sync_status: \"pending\",\n"
            "    cloud_url: None,\n"
            "}");
}

}  // namespace
}  // namespace quillmark::db
