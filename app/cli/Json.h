#pragma once

// The few pieces of JSON the driver writes, appended to one output text.

#include <string>
#include <string_view>
#include <vector>

namespace tw::cli {

// Appends `text` as a JSON string with its quotes. UTF-8 passes through; the quote, the
// backslash and the control characters are escaped, and a byte that is not part of a valid
// UTF-8 sequence becomes U+FFFD, so the output is always valid JSON.
void AppendJsonString(std::string& out, std::string_view text);

inline void AppendJsonBool(std::string& out, bool value) {
  out += value ? "true" : "false";
}

void AppendJsonInt(std::string& out, long long value);

// A number as JSON writes it: plain decimals where they are short enough, the exponent form
// otherwise, null for what JSON cannot hold.
void AppendJsonNumber(std::string& out, double value);

// One object appended member by member: the braces come with its lifetime, the separators with
// the members.
class JsonObject {
 public:
  explicit JsonObject(std::string& out) : out_(out) { out_ += '{'; }
  ~JsonObject() { out_ += '}'; }
  JsonObject(const JsonObject&) = delete;
  JsonObject& operator=(const JsonObject&) = delete;

  void Text(std::string_view key, std::string_view value) {
    Key(key);
    AppendJsonString(out_, value);
  }
  void Bool(std::string_view key, bool value) {
    Key(key);
    AppendJsonBool(out_, value);
  }
  void Int(std::string_view key, long long value) {
    Key(key);
    AppendJsonInt(out_, value);
  }
  void Number(std::string_view key, double value) {
    Key(key);
    AppendJsonNumber(out_, value);
  }
  void Null(std::string_view key) {
    Key(key);
    out_ += "null";
  }
  void Texts(std::string_view key, const std::vector<std::string>& values);

 private:
  void Key(std::string_view key);

  std::string& out_;
  bool first_ = true;
};

}  // namespace tw::cli
