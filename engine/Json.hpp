/** @file A small JSON value for the snapshots that the driver and the tools print. */
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "engine/Math.hpp"

namespace quillon::engine {

/**
 * A JSON value built in code and written with `dump()`. Objects keep their keys in insertion
 * order so snapshots read in a stable, meaningful order.
 *
 *     Json j = Json::object();
 *     j["level"] = 12;
 *     j["boxes"] = Json::array();
 *     j["boxes"].push(Json::object().set("row", 1).set("col", 2));
 */
class Json {
 public:
  using Array = std::vector<Json>;
  using Object = std::vector<std::pair<std::string, Json>>;

  Json() = default;  // null
  Json(std::nullptr_t) {}
  Json(bool b) : v_(b) {}
  Json(int i) : v_(static_cast<std::int64_t>(i)) {}
  Json(long i) : v_(static_cast<std::int64_t>(i)) {}
  Json(long long i) : v_(static_cast<std::int64_t>(i)) {}
  Json(unsigned i) : v_(static_cast<std::int64_t>(i)) {}
  Json(unsigned long i) : v_(static_cast<std::int64_t>(i)) {}
  Json(double d) : v_(d) {}
  Json(float f) : v_(static_cast<double>(f)) {}
  Json(const char* s) : v_(std::string(s)) {}
  Json(std::string s) : v_(std::move(s)) {}
  Json(Vec3 v) : v_(Array{Json(v.x), Json(v.y), Json(v.z)}) {}
  Json(Vec2 v) : v_(Array{Json(v.x), Json(v.y)}) {}
  template <class T>
  Json(const std::vector<T>& items) : v_(Array{}) {
    for (const auto& i : items) push(Json(i));
  }

  [[nodiscard]] static Json object() {
    Json j;
    j.v_ = Object{};
    return j;
  }
  [[nodiscard]] static Json array() {
    Json j;
    j.v_ = Array{};
    return j;
  }

  /** Object member (added on first use; a null value becomes an object). */
  Json& operator[](const std::string& key);
  /** Chainable member set. */
  Json& set(const std::string& key, Json value) {
    (*this)[key] = std::move(value);
    return *this;
  }
  /** Array append (a null value becomes an array). */
  Json& push(Json value);

  [[nodiscard]] bool isNull() const { return std::holds_alternative<std::monostate>(v_); }
  [[nodiscard]] const Json* find(const std::string& key) const;
  [[nodiscard]] size_t size() const;

  /** Compact text, or indented by `indent` spaces per level when indent > 0. */
  [[nodiscard]] std::string dump(int indent = 0) const;
  /** A JSON string literal for `s` (quotes and escapes included). */
  [[nodiscard]] static std::string quote(const std::string& s);

 private:
  void write(std::string& out, int indent, int depth) const;
  std::variant<std::monostate, bool, std::int64_t, double, std::string, Array, Object> v_;
};

}  // namespace quillon::engine
