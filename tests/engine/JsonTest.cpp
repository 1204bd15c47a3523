/** @file JSON text of snapshots: escaping, key order, numbers. */
#include <gtest/gtest.h>

#include "engine/Json.hpp"

namespace quillon::engine {
namespace {

TEST(JsonTest, KeepsKeyOrderAndEscapesText) {
  Json j = Json::object();
  j["b"] = 1;
  j["a"] = "say \"hi\"\n\x01";
  j["list"] = std::vector<int>{1, 2};
  j["b"] = 2;  // replaced in place
  EXPECT_EQ(j.dump(), R"({"b": 2, "a": "say \"hi\"\n\u0001", "list": [1, 2]})");
}

// A path or pack line may hold any bytes; the JSON must stay valid UTF-8 whatever they are.
TEST(JsonTest, BytesThatAreNotUtf8BecomeReplacementCharacters) {
  const struct {
    const char* what;
    std::string in;
    std::string out;
  } cases[] = {
      {"two-, three- and four-byte characters", "\xC3\xA9\xE4\xB8\xAD\xF0\x9F\x98\x80",
       "\"\xC3\xA9\xE4\xB8\xAD\xF0\x9F\x98\x80\""},
      {"a Latin-1 byte", "caf\xE9.txt", "\"caf\\ufffd.txt\""},
      {"a stray continuation byte",
       "a\x80"
       "b",
       "\"a\\ufffdb\""},
      {"a sequence cut by the end", "x\xE4\xB8", "\"x\\ufffd\\ufffd\""},
      {"a sequence cut by an ASCII byte", "\xE4q", "\"\\ufffdq\""},
      {"an overlong slash", "\xC0\xAF", "\"\\ufffd\\ufffd\""},
      {"an overlong three-byte form", "\xE0\x80\xAF", "\"\\ufffd\\ufffd\\ufffd\""},
      {"a surrogate", "\xED\xA0\x80", "\"\\ufffd\\ufffd\\ufffd\""},
      {"beyond U+10FFFF", "\xF4\x90\x80\x80", "\"\\ufffd\\ufffd\\ufffd\\ufffd\""},
      {"bytes that never start a character", "\xFE\xFF", "\"\\ufffd\\ufffd\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Json::quote(c.in), c.out);
  }
}

TEST(JsonTest, FloatsPrintShortestAndIntegralsWithOneDecimal) {
  Json k = Json::array();
  k.push(0.1f);
  k.push(-100.0f);
  k.push(Vec3{1.5f, -2, 0});
  EXPECT_EQ(k.dump(), "[0.1, -100.0, [1.5, -2.0, 0.0]]");
}

}  // namespace
}  // namespace quillon::engine
