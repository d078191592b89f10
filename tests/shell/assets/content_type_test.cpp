#include "shell/assets/content_type.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quillmark::shell::assets {
namespace {

std::vector<std::uint8_t> bytes(std::string_view text) { return {text.begin(), text.end()}; }

TEST(ContentType, SignatureFirstThenExtension) {
  using namespace std::string_view_literals;
  struct Case {
    std::string_view content;
    const char* path;
    const char* type;
  };
  const Case cases[] = {
      // this program's kinds of file
      {"<!DOCTYPE html><html></html>", "index.html", "text/html"},
      {"<!doctype HTML>\n<html>", "INDEX.HTML", "text/html"},
      {"\xEF\xBB\xBF  \n<html lang=en>", "page", "text/html"},
      {"<!DOCTYPE html>", "favicon.svg", "image/svg+xml"},  // .svg skips the signatures
      {"<!DOCTYPE html>", "route/x.svg", "image/svg+xml"},
      {"import{a as b}from\"./x.js\";", "assets/index-Du9fn9AX.js", "text/javascript"},
      {"export default 1", "worker.mjs", "text/javascript"},
      {":root{color:red}", "assets/index-CMGwBP_Z.css", "text/css"},
      {"\x89PNG\r\n\x1A\n\0\0\0\rIHDR"sv, "favicons/apple-touch-icon.png", "image/png"},
      {"\0\0\x01\0\x03\0"sv, "favicons/favicon.ico", "image/vnd.microsoft.icon"},
      {"wOF2\0\x01\0\0"sv, "assets/Assistant-400.woff2", "application/font-woff"},
      {"{\"name\":\"MyWebSite\"}", "favicons/site.webmanifest", "text/html"},
      // other signatures
      {"\xFF\xD8\xFF\xE0\0\x10JFIF"sv, "photo", "image/jpeg"},
      {"GIF89a\x01\0", "a.bin", "image/gif"},
      {"RIFF\x10\0\0\0WEBPVP8 "sv, "a", "image/webp"},
      {"wOFF\0\x01\0\0"sv, "font.woff", "application/font-woff"},
      {"%PDF-1.7\n", "doc.pdf", "application/pdf"},
      {"PK\x03\x04\x14\0"sv, "a.zip", "application/zip"},
      {"\x1F\x8B\x08\0"sv, "a.gz", "application/gzip"},
      {"<?xml version=\"1.0\"?><a/>", "feed", "text/xml"},
      {"<?xml version=\"1.0\"?><svg/>", "logo.svg", "image/svg+xml"},
      {"#!/bin/sh\necho", "run", "text/x-shellscript"},
      {"\x7F"
       "ELF\x02\x01",
       "prog", "application/x-executable"},
      // no signature: the extension decides, and anything unknown is text/html
      {"a,b\n1,2\n", "data.csv", "text/csv"},
      {"{}", "data.json", "application/json"},
      {"{}", "data.jsonld", "application/ld+json"},
      {"hello", "notes.txt", "text/plain"},
      {"x", "a.less", "text/css"},
      {"x", "a.sass", "text/css"},
      {"x", "a.styl", "text/css"},
      {"x", "clip.mp4", "video/mp4"},
      {"x", "blob.bin", "application/octet-stream"},
      {"x", "doc.rtf", "application/rtf"},
      {"x", "icon.ico", "image/vnd.microsoft.icon"},
      {"x", "no-extension", "text/html"},
      {"x", "archive.tar.xyz", "text/html"},
      {"x", "a.JS", "text/html"},
      {"", "empty.js", "text/javascript"},
      {"<htmlx>", "a.txt", "text/plain"},  // a tag name must end where the signature does
      {"<p>text</p>", "fragment", "text/html"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(content_type(bytes(c.content), c.path), c.type) << "path: " << c.path;
  }
}

}  // namespace
}  // namespace quillmark::shell::assets
