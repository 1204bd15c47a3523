/** @file A small JSON reader for the tests that check the driver's printed snapshot. */
#pragma once

#include <cstdlib>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace quillon::testing {

/// A parsed JSON value. Reading a missing member or a value of another kind throws, so a
/// test fails with a message instead of reading garbage.
class JsonValue {
 public:
  enum class Kind { Null, Bool, Number, String, Array, Object };

  // Reads one value from the start and then allows only whitespace, so "{} x" throws instead of
  // passing as an empty object.
  static JsonValue parse(const std::string& text) {
    std::size_t at = 0;
    JsonValue v = read(text, at);
    skip(text, at);
    if (at != text.size()) throw std::runtime_error("trailing text after the JSON value");
    return v;
  }

  [[nodiscard]] Kind kind() const { return kind_; }
  [[nodiscard]] bool isNull() const { return kind_ == Kind::Null; }
  [[nodiscard]] bool boolean() const { return expect(Kind::Bool).bool_; }
  [[nodiscard]] double number() const { return expect(Kind::Number).number_; }
  // Drops any fraction toward zero, so 2.9 reads as 2; use number() where the fraction matters.
  [[nodiscard]] int integer() const { return static_cast<int>(number()); }
  [[nodiscard]] const std::string& string() const { return expect(Kind::String).string_; }
  [[nodiscard]] const std::vector<JsonValue>& array() const { return expect(Kind::Array).array_; }
  // Throws when this value is not an object; false means only that an object lacks the key.
  [[nodiscard]] bool has(const std::string& key) const { return expect(Kind::Object).object_.count(key) > 0; }
  [[nodiscard]] const JsonValue& operator[](const std::string& key) const {
    const auto& o = expect(Kind::Object).object_;
    auto it = o.find(key);
    if (it == o.end()) throw std::runtime_error("no member '" + key + "'");
    return it->second;
  }
  // Uses at(), so an index past the end throws std::out_of_range, in line with the other
  // accessors.
  [[nodiscard]] const JsonValue& operator[](std::size_t i) const { return array().at(i); }

 private:
  // Every typed accessor goes through this check, so a default such as 0 or an empty string is
  // never returned for a value of the wrong kind.
  const JsonValue& expect(Kind k) const {
    if (kind_ != k) throw std::runtime_error("JSON value of another kind");
    return *this;
  }
  static void skip(const std::string& s, std::size_t& at) {
    while (at < s.size() && (s[at] == ' ' || s[at] == '\n' || s[at] == '\r' || s[at] == '\t')) ++at;
  }
  static void literal(const std::string& s, std::size_t& at, const char* word) {
    const std::string w(word);
    if (s.compare(at, w.size(), w) != 0) throw std::runtime_error("bad JSON literal");
    at += w.size();
  }
  // Called with the position on the opening quote; on return the position is just past the closing
  // one.
  static std::string readString(const std::string& s, std::size_t& at) {
    std::string out;
    ++at;  // opening quote
    while (at < s.size() && s[at] != '"') {
      char c = s[at++];
      // The character after a backslash is consumed here, so an escaped quote never reaches the
      // loop's end test.
      if (c == '\\' && at < s.size()) {
        const char e = s[at++];
        switch (e) {
          case 'n': out += '\n'; break;
          case 't': out += '\t'; break;
          case 'r': out += '\r'; break;
          case 'b': out += '\b'; break;
          case 'f': out += '\f'; break;
          case 'u': {
            // Four hex digits follow the u: "0041" gives 0x41, below 0x80, and becomes 'A', while
            // "00e9" gives 0xE9 and becomes '?'.
            const unsigned code = static_cast<unsigned>(std::stoul(s.substr(at, 4), nullptr, 16));
            at += 4;
            if (code < 0x80) out += static_cast<char>(code);
            else out += '?';  // the tests compare ASCII texts only
            break;
          }
          // Covers the quote, backslash and slash escapes, which stand for themselves; an unknown
          // escape also just loses its backslash.
          default: out += e; break;
        }
      } else {
        out += c;
      }
    }
    // Reaching the end without a closing quote throws, including when the backslash was the last
    // character.
    if (at >= s.size()) throw std::runtime_error("unterminated JSON string");
    ++at;
    return out;
  }
  // Recursive descent: the first non-blank character picks the kind, and the position, shared by
  // reference, is left just past the value for the caller to go on from.
  static JsonValue read(const std::string& s, std::size_t& at) {
    skip(s, at);
    if (at >= s.size()) throw std::runtime_error("JSON text ends early");
    JsonValue v;
    const char c = s[at];
    if (c == '{') {
      v.kind_ = Kind::Object;
      ++at;
      skip(s, at);
      // The empty object is handled before the loop, which expects a key first. Indexing at the
      // text's end is allowed, since a const std::string gives '\0' there, which matches no
      // bracket and leads to a throw.
      if (s[at] == '}') return ++at, v;
      for (;;) {
        skip(s, at);
        std::string key = readString(s, at);
        skip(s, at);
        if (s[at++] != ':') throw std::runtime_error("':' expected");
        // A repeated key overwrites the earlier value, so the last one wins.
        v.object_[key] = read(s, at);
        skip(s, at);
        if (s[at] == ',') { ++at; continue; }
        // The position moves past the brace in the same step as the test, so the caller resumes
        // after the object.
        if (s[at++] != '}') throw std::runtime_error("'}' expected");
        return v;
      }
    }
    if (c == '[') {
      v.kind_ = Kind::Array;
      ++at;
      skip(s, at);
      if (s[at] == ']') return ++at, v;
      for (;;) {
        // The recursive call skips blanks before the element and throws if the text ends there.
        v.array_.push_back(read(s, at));
        skip(s, at);
        if (s[at] == ',') { ++at; continue; }
        if (s[at++] != ']') throw std::runtime_error("']' expected");
        return v;
      }
    }
    if (c == '"') {
      v.kind_ = Kind::String;
      v.string_ = readString(s, at);
      return v;
    }
    if (c == 't') { literal(s, at, "true"); v.kind_ = Kind::Bool; v.bool_ = true; return v; }
    // Only the kind is set, because bool_ already starts as false; null below likewise relies on
    // the default kind.
    if (c == 'f') { literal(s, at, "false"); v.kind_ = Kind::Bool; return v; }
    if (c == 'n') { literal(s, at, "null"); return v; }
    char* end = nullptr;
    // Whatever matched no other kind is tried as a number. strtod sets end to where it stopped:
    // for "12,3" at position 0 it gives 12 and the position becomes 2, on the comma. If it
    // consumed nothing, the text is no value and the next line throws.
    v.number_ = std::strtod(s.c_str() + at, &end);
    if (end == s.c_str() + at) throw std::runtime_error("bad JSON value");
    at = static_cast<std::size_t>(end - s.c_str());
    v.kind_ = Kind::Number;
    return v;
  }

  // Only the member that matches kind_ carries meaning; the others keep their defaults.
  Kind kind_ = Kind::Null;
  bool bool_ = false;
  double number_ = 0;
  std::string string_;
  std::vector<JsonValue> array_;
  std::map<std::string, JsonValue> object_;
};

}  // namespace quillon::testing
