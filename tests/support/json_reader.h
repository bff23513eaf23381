// A strict reader of JSON documents, for tests of what the tools print for scripts.
// Anything that is not one well-formed JSON value (and blanks around it) is an error.
#pragma once
#include <cstdint>
#include <stdexcept>
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace ox::testing {

// Parses a JSON text into a tree of Json values by recursive descent and gives tests checked
// access to it. ParseJson runs one Reader over the text: Value picks a branch by the first
// character and calls itself for nested values, while the cursor At moves forward. A parse error
// leaves as an exception, so no half-read tree comes back. An object's Keys and Items grow
// together, so one index finds a name and its value; lookups throw on a missing member or item,
// and Int and Str on a value of another kind.
struct Json {
  enum Kind { Null, Bool, Number, String, Array, Object };
  Kind Type = Null;
  bool Flag = false;
  bool Whole = false;  // a number without fraction or exponent
  long long Integer = 0;
  double Real = 0;
  std::string Text;
  std::vector<Json> Items;        // an array's items, an object's member values
  std::vector<std::string> Keys;  // an object's member names, beside their values

  bool Has(const std::string& key) const { return std::find(Keys.begin(), Keys.end(), key) != Keys.end(); }
  // The search runs from the front, so a repeated name yields its first value: {"a":1,"a":2} gives
  // 1. A value that is not an object has no Keys and throws here too.
  const Json& operator[](const std::string& key) const {
    const auto k = std::find(Keys.begin(), Keys.end(), key);
    if (k == Keys.end()) throw std::runtime_error("no member " + key);
    return Items[static_cast<size_t>(k - Keys.begin())];
  }
  const Json& operator[](size_t i) const {
    if (i >= Items.size()) throw std::runtime_error("no item " + std::to_string(i));
    return Items[i];
  }
  size_t size() const { return Items.size(); }
  // Goes by the spelling, not the value: 1.0 and 1e3 are refused, since Whole is set just for
  // plain digits.
  long long Int() const {
    if (Type != Number || !Whole) throw std::runtime_error("not a whole number");
    return Integer;
  }
  const std::string& Str() const {
    if (Type != String) throw std::runtime_error("not a string");
    return Text;
  }
};

namespace json_detail {

// Holds a reference to the text, which must outlive the reader. At is the next unread byte and
// stays within 0 and S.size().
struct Reader {
  const std::string& S;
  size_t At = 0;

  [[noreturn]] void Fail(const std::string& what) const {
    throw std::runtime_error("JSON: " + what + " at byte " + std::to_string(At));
  }
  void Blanks() {
    while (At < S.size() && (S[At] == ' ' || S[At] == '\n' || S[At] == '\r' || S[At] == '\t')) ++At;
  }
  // Moves At on a full match alone, so callers can try one word after another. Near the end of the
  // text compare sees fewer bytes and simply differs. What follows the word is left to the caller:
  // in "truex" the x fails there.
  bool Take(const char* word) {
    const std::string w = word;
    if (S.compare(At, w.size(), w) != 0) return false;
    At += w.size();
    return true;
  }
  // Example: U+00E9 is below 0x800, so it becomes 0xC0 | 3 and 0x80 | 0x29, the bytes C3 A9.
  static void AppendUtf8(std::string& out, uint32_t u) {
    if (u < 0x80) {
      out += static_cast<char>(u);
    } else if (u < 0x800) {
      out += static_cast<char>(0xC0 | (u >> 6));
      out += static_cast<char>(0x80 | (u & 0x3F));
    } else if (u < 0x10000) {
      out += static_cast<char>(0xE0 | (u >> 12));
      out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (u & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (u >> 18));
      out += static_cast<char>(0x80 | ((u >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (u & 0x3F));
    }
  }
  // Expects At just past the "u". The length check up front lets the loop read four bytes
  // unchecked; "00e9" shifts in to 0xE9.
  uint32_t Hex4() {
    if (At + 4 > S.size()) Fail("short \\u escape");
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) {
      const char c = S[At++];
      v <<= 4;
      if (c >= '0' && c <= '9')
        v |= static_cast<uint32_t>(c - '0');
      else if (c >= 'a' && c <= 'f')
        v |= static_cast<uint32_t>(c - 'a' + 10);
      else if (c >= 'A' && c <= 'F')
        v |= static_cast<uint32_t>(c - 'A' + 10);
      else
        Fail("bad \\u escape");
    }
    return v;
  }
  std::string StringBody() {
    if (At >= S.size() || S[At] != '"') Fail("expected a string");
    ++At;
    std::string out;
    for (;;) {
      if (At >= S.size()) Fail("unterminated string");
      const char c = S[At++];
      if (c == '"') return out;
      // The cast matters where char is signed: UTF-8 bytes from 0x80 up would be negative and be
      // taken for control characters.
      if (static_cast<unsigned char>(c) < 0x20) Fail("control character in a string");
      if (c != '\\') {
        out += c;
        continue;
      }
      if (At >= S.size()) Fail("unterminated escape");
      switch (S[At++]) {
        case '"': out += '"'; break;
        case '\\': out += '\\'; break;
        case '/': out += '/'; break;
        case 'b': out += '\b'; break;
        case 'f': out += '\f'; break;
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        case 't': out += '\t'; break;
        case 'u': {
          uint32_t u = Hex4();
          if (u >= 0xD800 && u < 0xDC00) {
            if (!Take("\\u")) Fail("lone surrogate");
            const uint32_t low = Hex4();
            u = 0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00);
          }
          AppendUtf8(out, u);
          break;
        }
        default: Fail("bad escape");
      }
    }
  }
  Json Value() {
    Blanks();
    if (At >= S.size()) Fail("expected a value");
    Json v;
    const char c = S[At];
    if (c == '{') {
      v.Type = Json::Object;
      ++At;
      Blanks();
      // The empty object is settled before the loop, because inside it a name is required. That is
      // what makes {"a":1,} fail: after the comma StringBody meets the brace.
      if (Take("}")) return v;
      for (;;) {
        Blanks();
        std::string key = StringBody();
        Blanks();
        if (!Take(":")) Fail("expected ':'");
        v.Keys.push_back(std::move(key));
        v.Items.push_back(Value());
        Blanks();
        if (Take(",")) continue;
        if (Take("}")) return v;
        Fail("expected ',' or '}'");
      }
    }
    if (c == '[') {
      v.Type = Json::Array;
      ++At;
      Blanks();
      // As with objects, a closing bracket right after a comma is no value, so [1,] fails in the
      // nested call.
      if (Take("]")) return v;
      for (;;) {
        v.Items.push_back(Value());
        Blanks();
        if (Take(",")) continue;
        if (Take("]")) return v;
        Fail("expected ',' or ']'");
      }
    }
    if (c == '"') {
      v.Type = Json::String;
      v.Text = StringBody();
      return v;
    }
    if (Take("true")) {
      v.Type = Json::Bool;
      v.Flag = true;
      return v;
    }
    if (Take("false")) {
      v.Type = Json::Bool;
      return v;
    }
    // A fresh Json already has the type Null, so nothing needs setting.
    if (Take("null")) return v;
    // A number: -?digits[.digits][e[+-]digits]
    const size_t start = At;
    if (S[At] == '-') ++At;
    if (At >= S.size() || S[At] < '0' || S[At] > '9') Fail("expected a value");
    // 0, -0 and 0.5 pass this check; 01 does not.
    if (S[At] == '0' && At + 1 < S.size() && S[At + 1] >= '0' && S[At + 1] <= '9') Fail("leading zero");
    while (At < S.size() && S[At] >= '0' && S[At] <= '9') ++At;
    bool whole = true;
    if (At < S.size() && S[At] == '.') {
      whole = false;
      ++At;
      if (At >= S.size() || S[At] < '0' || S[At] > '9') Fail("bad fraction");
      while (At < S.size() && S[At] >= '0' && S[At] <= '9') ++At;
    }
    if (At < S.size() && (S[At] == 'e' || S[At] == 'E')) {
      whole = false;
      ++At;
      if (At < S.size() && (S[At] == '+' || S[At] == '-')) ++At;
      if (At >= S.size() || S[At] < '0' || S[At] > '9') Fail("bad exponent");
      while (At < S.size() && S[At] >= '0' && S[At] <= '9') ++At;
    }
    v.Type = Json::Number;
    v.Whole = whole;
    // The scan has already checked the form, so both conversions use the whole text. A whole
    // number too large for long long makes stoll throw std::out_of_range.
    const std::string text = S.substr(start, At - start);
    v.Real = std::stod(text);
    if (whole) v.Integer = std::stoll(text);
    return v;
  }
};

}  // namespace json_detail

inline Json ParseJson(const std::string& text) {
  json_detail::Reader r{text};
  Json v = r.Value();
  r.Blanks();
  if (r.At != text.size()) r.Fail("text after the document");
  return v;
}

}  // namespace ox::testing
