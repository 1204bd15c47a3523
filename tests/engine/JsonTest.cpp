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

TEST(JsonTest, FloatsPrintShortestAndIntegralsWithOneDecimal) {
  Json k = Json::array();
  k.push(0.1f);
  k.push(-100.0f);
  k.push(Vec3{1.5f, -2, 0});
  EXPECT_EQ(k.dump(), "[0.1, -100.0, [1.5, -2.0, 0.0]]");
}

}  // namespace
}  // namespace quillon::engine
