// Reading the JSON documents the program stores in a knowledge item's content and metadata
// columns: each document alone, and a page of 20 rows turned into items as a list command
// does (knowledge_items_from_models). The rows are built by the program's own create path.
// Usage: document_text_bench [iterations=20000] [rounds=5]

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "commands/knowledge_item/model_building.h"
#include "common/json/document_text.h"

namespace quillmark::bench {
namespace {

using Clock = std::chrono::steady_clock;

const char* kTags[] = {"rust", "go", "web", "db", "linux", "ops", "api"};

// A code snippet as people keep them: lines, quotes, indentation, a few non-ASCII letters.
std::string snippet(int i) {
  // The line count runs from 12 to 31 as i goes from 0 to 19, so the twenty contents differ in
  // size. Quotes, backslashes, tabs and newlines need escaping once stored as JSON, which makes
  // the parser handle escapes and not just copy.
  std::string code;
  for (int line = 0; line < 12 + i % 20; ++line) {
    code +=
        "    let value_" + std::to_string(line) + " = \"text \\ with \\\"quotes\\\"\";\t// ré\n";
  }
  return code;
}

std::vector<contracts::KnowledgeItemModel> page_of_rows() {
  std::vector<contracts::KnowledgeItemModel> rows;
  for (int i = 0; i < 20; ++i) {
    contracts::CreateKnowledgeItemRequest request;
    request.user_id = "user";
    // The cast takes the values 0 to 7 in turn, so the enum must keep a valid value for each of
    // them.
    request.knowledge_item_type = static_cast<contracts::KnowledgeItemType>(i % 8);
    request.title = "Item " + std::to_string(i);
    request.description = "A description for item " + std::to_string(i);
    // Items get one to four tags, wrapping round the table: i = 6 takes three, at indexes 6, 0 and
    // 1. The 7 must match the length of kTags.
    for (int t = 0; t < 1 + i % 4; ++t) request.tags.push_back(kTags[(i + t) % 7]);
    request.content_data.content = snippet(i);
    request.content_data.language = "rust";
    request.content_data.format = "markdown";
    request.content_data.url = "https://example.com/" + std::to_string(i);
    rows.push_back(commands::knowledge_item_model_from_request(request, std::to_string(i), 1000));
  }
  return rows;
}

// Times a whole round with two clock reads and divides by the calls, so the cost of the clock
// hardly shows in short work. Both counts must be at least 1, as they are a divisor and the size
// of the sorted vector.
template <class Work>
double median_us(int iterations, int rounds, Work work) {
  std::vector<double> per_call;
  for (int round = 0; round < rounds; ++round) {
    auto start = Clock::now();
    for (int i = 0; i < iterations; ++i) work();
    std::chrono::duration<double, std::micro> took = Clock::now() - start;
    per_call.push_back(took.count() / iterations);
  }
  std::sort(per_call.begin(), per_call.end());
  return per_call[per_call.size() / 2];
}

int run(int iterations, int rounds) {
  const auto rows = page_of_rows();
  std::vector<std::string> documents;
  std::size_t bytes = 0;
  for (const auto& row : rows) {
    documents.push_back(row.content);
    // Metadata is optional, so a page gives between 20 and 40 documents.
    if (row.metadata) documents.push_back(*row.metadata);
  }
  for (const auto& text : documents) bytes += text.size();
  std::printf("%zu documents of a page of 20 rows, %zu bytes in all\n", documents.size(), bytes);

  // Takes any parser whose result tests false on failure. One timed call covers all the documents,
  // so the figure is per page. Aborting keeps a failed parse from passing as a quick one.
  auto each_document = [&](auto parse) {
    return median_us(iterations / 10, rounds, [&] {
      for (const auto& text : documents) {
        auto parsed = parse(text);
        if (!parsed) std::abort();
      }
    });
  };
  double documents_us =
      each_document([](const std::string& t) { return json::parse_top_level(t); });
  std::printf("parse_top_level, the page's documents:        %8.2f us\n", documents_us);
  double strict_us =
      each_document([](const std::string& t) { return json::parse_top_level_fully(t); });
  std::printf("parse_top_level_fully, the page's documents:  %8.2f us\n", strict_us);

  // The items are destroyed inside the timed call, so the figure includes freeing them.
  double page_us = median_us(iterations / 10, rounds, [&] {
    auto items = contracts::knowledge_items_from_models(rows);
    if (!items) std::abort();
  });
  std::printf("knowledge_items_from_models, a page of 20:    %8.2f us\n", page_us);
  return 0;
}

}  // namespace
}  // namespace quillmark::bench

int main(int argc, char** argv) {
  int iterations = argc > 1 ? std::atoi(argv[1]) : 20000;
  int rounds = argc > 2 ? std::atoi(argv[2]) : 5;
  return quillmark::bench::run(iterations, rounds);
}
