/** @file JSON writing. */
#include "engine/Json.hpp"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <type_traits>

namespace quillon::engine {

// Builds JSON values in memory and writes them as text. Members and elements live in vectors, so
// key lookup is a linear scan and output follows insertion order. `dump` starts a recursive
// `write` that appends to one string, sending text and keys through `quote` and floating-point
// values through `number`.
Json& Json::operator[](const std::string& key) {
  // A value of another kind is dropped here and replaced by an empty object.
  if (!std::holds_alternative<Object>(v_)) v_ = Object{};
  auto& obj = std::get<Object>(v_);
  for (auto& [k, v] : obj)
    if (k == key) return v;
  obj.emplace_back(key, Json());
  // The reference holds only until another member is added, since the vector may then move its
  // elements.
  return obj.back().second;
}

Json& Json::push(Json value) {
  // As with members, a value that is not an array is replaced by an empty one.
  if (!std::holds_alternative<Array>(v_)) v_ = Array{};
  auto& arr = std::get<Array>(v_);
  arr.push_back(std::move(value));
  return arr.back();
}

const Json* Json::find(const std::string& key) const {
  if (const auto* obj = std::get_if<Object>(&v_))
    for (const auto& [k, v] : *obj)
      if (k == key) return &v;
  return nullptr;
}

size_t Json::size() const {
  if (const auto* a = std::get_if<Array>(&v_)) return a->size();
  if (const auto* o = std::get_if<Object>(&v_)) return o->size();
  // Null, numbers and text count as empty.
  return 0;
}

namespace {

// The length of the well-formed UTF-8 sequence starting at `at`, or 0 when the bytes there are
// not one (a stray continuation byte, a cut or overlong sequence, a surrogate, beyond U+10FFFF).
std::size_t utf8Length(const std::string& s, std::size_t at) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
  const unsigned char c = byte(at);
  std::size_t n = 0;
  unsigned char lo = 0x80, hi = 0xBF;  // the range of the second byte
  if (c < 0x80) return 1;
  if (c >= 0xC2 && c <= 0xDF) {
    n = 2;
  } else if (c >= 0xE0 && c <= 0xEF) {
    n = 3;
    // After E0, a second byte below A0 would be overlong; after ED, one above 9F would be a
    // surrogate.
    if (c == 0xE0) lo = 0xA0;
    if (c == 0xED) hi = 0x9F;
  } else if (c >= 0xF0 && c <= 0xF4) {
    n = 4;
    // F0 needs at least 90 to avoid an overlong form, and F4 at most 8F to stay within U+10FFFF.
    if (c == 0xF0) lo = 0x90;
    if (c == 0xF4) hi = 0x8F;
  } else {
    return 0;
  }
  // Checked before the following bytes are read, so a sequence cut off by the end of the text
  // gives 0.
  if (at + n > s.size()) return 0;
  if (byte(at + 1) < lo || byte(at + 1) > hi) return 0;
  for (std::size_t i = 2; i < n; ++i)
    if (byte(at + i) < 0x80 || byte(at + i) > 0xBF) return 0;
  return n;
}

}  // namespace

// Text from outside (file names, pack lines) may hold bytes that are not UTF-8; each such byte
// becomes U+FFFD, so that the output is always valid JSON that every reader takes.
std::string Json::quote(const std::string& s) {
  std::string out = "\"";
  for (std::size_t i = 0; i < s.size();) {
    const auto c = static_cast<unsigned char>(s[i]);
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        if (c < 0x20) {
          char buf[8];
          std::snprintf(buf, sizeof buf, "\\u%04x", c);
          out += buf;
        } else if (const std::size_t n = utf8Length(s, i); n == 0) {
          // Only the bad byte is consumed. For the bytes C3 22, C3 becomes the replacement escape
          // and the quote after it is still escaped on the next turn.
          out += "\\ufffd";
        } else {
          out.append(s, i, n);
          i += n;
          continue;
        }
    }
    ++i;
  }
  return out + "\"";
}

namespace {
void newline(std::string& out, int indent, int depth) {
  if (indent <= 0) return;
  out += '\n';
  out.append(static_cast<size_t>(indent * depth), ' ');
}

std::string number(double d) {
  // JSON has no notation for NaN or infinity.
  if (!std::isfinite(d)) return "null";
  // Whole values keep one decimal, so 12 held as a double prints as 12.0 and stays distinct from
  // the integer 12. The limit also keeps the text well inside the buffer.
  if (d == std::floor(d) && std::fabs(d) < 1e15) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f", d);
    return buf;
  }
  // Shortest text that reads back as the same float: the values come from floats.
  char buf[32];
  // The float 0.1 widens to about 0.10000000149, yet six digits already read back as the same
  // float, so the result is 0.1.
  for (int prec = 6; prec <= 17; ++prec) {
    std::snprintf(buf, sizeof buf, "%.*g", prec, d);
    if (static_cast<float>(std::strtod(buf, nullptr)) == static_cast<float>(d)) break;
  }
  return buf;
}
}  // namespace

void Json::write(std::string& out, int indent, int depth) const {
  std::visit(
      [&](const auto& v) {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, std::monostate>) {
          out += "null";
        } else if constexpr (std::is_same_v<T, bool>) {
          out += v ? "true" : "false";
        } else if constexpr (std::is_same_v<T, std::int64_t>) {
          out += std::to_string(v);
        } else if constexpr (std::is_same_v<T, double>) {
          out += number(v);
        } else if constexpr (std::is_same_v<T, std::string>) {
          out += quote(v);
        } else if constexpr (std::is_same_v<T, Array>) {
          out += '[';
          for (size_t i = 0; i < v.size(); ++i) {
            if (i) out += indent > 0 ? "," : ", ";
            // Does nothing in compact mode, which gives `[1, 2]`; with an indent of 2, elements at
            // the first level start after two spaces.
            newline(out, indent, depth + 1);
            v[i].write(out, indent, depth + 1);
          }
          // An empty array stays `[]` even when indenting.
          if (!v.empty()) newline(out, indent, depth);
          out += ']';
        } else {
          out += '{';
          for (size_t i = 0; i < v.size(); ++i) {
            if (i) out += indent > 0 ? "," : ", ";
            newline(out, indent, depth + 1);
            out += quote(v[i].first);
            out += ": ";
            v[i].second.write(out, indent, depth + 1);
          }
          if (!v.empty()) newline(out, indent, depth);
          out += '}';
        }
      },
      v_);
}

std::string Json::dump(int indent) const {
  std::string out;
  write(out, indent, 0);
  return out;
}

}  // namespace quillon::engine
