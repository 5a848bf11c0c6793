#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>
#include <system_error>
#include <vector>

#include <rapidjson/memorystream.h>
#include <rapidjson/reader.h>

#include "compare/document_parse.h"

namespace quantor {

// Names the parser's working memory below.
struct ParserStack {};

}  // namespace quantor

namespace rapidjson::internal {

// The parser's working memory: the bytes of the string being read, in a
// vector. A lack of memory throws std::bad_alloc, as everywhere else, and no
// pointer is formed before there is memory to point into (the library's own
// stack offsets its null pointer at the first string).
template <>
class Stack<quantor::ParserStack> {
 public:
  Stack(quantor::ParserStack*, std::size_t capacity) { bytes_.reserve(capacity); }

  void Clear() { top_ = 0; }
  template <typename T>
  T* Push(std::size_t count = 1) {
    std::size_t at = top_;
    top_ += sizeof(T) * count;
    if (top_ > bytes_.size()) bytes_.resize(std::max(top_, 2 * bytes_.size()));
    return reinterpret_cast<T*>(bytes_.data() + at);
  }
  template <typename T>
  T* Pop(std::size_t count) {
    top_ -= sizeof(T) * count;
    return reinterpret_cast<T*>(bytes_.data() + top_);
  }
  template <typename T>
  T* Top() {
    return reinterpret_cast<T*>(bytes_.data() + top_ - sizeof(T));
  }

 private:
  std::vector<char> bytes_;
  std::size_t top_ = 0;
};

}  // namespace rapidjson::internal

namespace quantor {

namespace {

// True when the UTF-8 of a string holds a UTF-16 surrogate, which only an
// escape (\udc00 without the \ud800 before it) can put there: the reference
// parser refuses it, this one does not.
bool holds_surrogate(std::string_view utf8) {
  for (std::size_t i = 0; i + 1 < utf8.size(); ++i) {
    if (utf8[i] == '\xed' && static_cast<unsigned char>(utf8[i + 1]) >= 0xa0) return true;
  }
  return false;
}

// rapidjson's SAX interface. Numbers come as their text and are read here as
// the reference parser reads them: an integer that fits 64 bits (signed when
// it has a sign) is one, anything else a real, and a real that is not finite
// is the reference parser's fault to word.
class QuickHandler {
 public:
  QuickHandler(DocumentHandler& handler, const rapidjson::MemoryStream& stream)
      : handler_(handler), stream_(stream) {}

  bool Null() { return handler_.value({}); }
  bool Bool(bool b) {
    Value v{Value::Type::kBoolean};
    v.boolean = b;
    return handler_.value(v);
  }
  // Not called: numbers come as their text (RawNumber).
  bool Int(int) { return false; }
  bool Uint(unsigned) { return false; }
  bool Int64(std::int64_t) { return false; }
  bool Uint64(std::uint64_t) { return false; }
  bool Double(double) { return false; }
  bool RawNumber(const char* text, rapidjson::SizeType length, bool) {
    return number(std::string_view(text, length));
  }
  bool String(const char* text, rapidjson::SizeType length, bool) {
    std::string_view utf8(text, length);
    if (holds_surrogate(utf8)) return to_reference();
    Value v{Value::Type::kText};
    v.text = utf8;
    return handler_.value(v);
  }
  bool StartObject() { return handler_.open('{', stream_.Tell() - 1); }
  bool Key(const char* text, rapidjson::SizeType length, bool) {
    std::string_view utf8(text, length);
    if (holds_surrogate(utf8)) return to_reference();
    return handler_.key(utf8);
  }
  bool EndObject(rapidjson::SizeType) { return handler_.close('}', stream_.Tell()); }
  bool StartArray() { return handler_.open('[', stream_.Tell() - 1); }
  bool EndArray(rapidjson::SizeType) { return handler_.close(']', stream_.Tell()); }

  bool to_reference_parser() const { return to_reference_; }

 private:
  bool to_reference() {
    to_reference_ = true;
    return false;
  }
  bool number(std::string_view text);

  DocumentHandler& handler_;
  const rapidjson::MemoryStream& stream_;
  bool to_reference_ = false;
};

bool QuickHandler::number(std::string_view text) {
  const char* end = text.data() + text.size();
  bool integral = std::none_of(text.begin(), text.end(),
                               [](char c) { return c == '.' || c == 'e' || c == 'E'; });
  if (integral) {
    if (text.front() == '-') {
      Value v{Value::Type::kInteger};
      auto [ptr, error] = std::from_chars(text.data(), end, v.integer);
      if (error == std::errc{} && ptr == end) return handler_.value(v);
    } else {
      Value v{Value::Type::kUnsigned};
      auto [ptr, error] = std::from_chars(text.data(), end, v.unsigned_integer);
      if (error == std::errc{} && ptr == end) return handler_.value(v);
    }
  }
  std::string terminated(text);  // strtod, as the reference parser reads reals
  Value v{Value::Type::kReal};
  v.real = std::strtod(terminated.c_str(), nullptr);
  if (!std::isfinite(v.real)) return to_reference();
  v.text = text;
  return handler_.value(v);
}

}  // namespace

QuickParseEnd parse_quickly(std::string_view text, DocumentHandler& handler) {
  // The parser's texts count their bytes in 32 bits.
  if (text.size() >= std::numeric_limits<rapidjson::SizeType>::max()) {
    return QuickParseEnd::kReference;
  }
  rapidjson::MemoryStream stream(text.data(), text.size());
  QuickHandler quick(handler, stream);
  rapidjson::GenericReader<rapidjson::UTF8<>, rapidjson::UTF8<>, ParserStack> reader;
  constexpr unsigned kFlags =
      rapidjson::kParseValidateEncodingFlag | rapidjson::kParseNumbersAsStringsFlag;
  rapidjson::ParseResult result = reader.Parse<kFlags>(stream, quick);
  if (quick.to_reference_parser()) return QuickParseEnd::kReference;
  if (result.Code() == rapidjson::kParseErrorTermination) return QuickParseEnd::kRefused;
  // The stream ends at its first NUL byte, which the reference parser refuses.
  if (result.IsError() || stream.Tell() != text.size()) return QuickParseEnd::kReference;
  return QuickParseEnd::kParsed;
}

}  // namespace quantor
