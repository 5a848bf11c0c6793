// Fuzz target: the line reader (TextFile) over the fuzzer's bytes, and the line
// normaliser (cut_line) on the first 256 bytes and on every record read.
//
// Both are compared with plain restatements of their rules written here, and
// checked for what every result must satisfy: records of 256 bytes, reads that
// end, an end test that agrees with the reads; at most 7 tokens of at most 40
// bytes, slots 8 to 16 empty, a label of 40 bytes, a cut asked for fewer
// tokens equal to the start of the full cut.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "scan/normaliser.h"
#include "text/error_state.h"
#include "text/line_reader.h"
#include "text/memory_platform.h"

namespace {

constexpr std::size_t kLine = 256;
constexpr char kCtrlZ = 0x1A;

[[noreturn]] void broken(const char* what, std::string_view line) {
  std::fprintf(stderr, "invariant broken: %s\nline (%zu bytes): [", what, line.size());
  for (unsigned char c : line) {
    if (c < 0x20 || c >= 0x7f) {
      std::fprintf(stderr, "\\x%02X", c);
    } else {
      std::fputc(c, stderr);
    }
  }
  std::fprintf(stderr, "]\n");
  std::abort();
}

// The line reader's rules: CR LF or LF alone ends a line (consumed, not
// stored); a Ctrl-Z ends it without being consumed, and a line that starts at
// one is no line; a TAB becomes blanks up to the next multiple of 8; a line is
// cut once 256 characters are stored; the end of the data ends the last line.
class ReferenceReader {
 public:
  explicit ReferenceReader(std::string_view data) : data_(data) {}

  bool at_end() const { return position_ >= data_.size() || data_[position_] == kCtrlZ; }

  bool read(std::string& record) {
    if (position_ >= data_.size()) return false;
    record.assign(kLine, ' ');
    if (data_[position_] == kCtrlZ) return false;
    std::size_t stored = 0;
    while (stored < kLine && position_ < data_.size()) {
      char c = data_[position_];
      if (c == kCtrlZ) break;
      if (c == '\n') {
        position_ += 1;
        break;
      }
      if (c == '\r' && position_ + 1 < data_.size() && data_[position_ + 1] == '\n') {
        position_ += 2;
        break;
      }
      position_ += 1;
      if (c == '\t') {
        do {
          record[stored++] = ' ';
        } while (stored % 8 != 0);
      } else {
        record[stored++] = c;
      }
    }
    return true;
  }

 private:
  std::string_view data_;
  std::size_t position_ = 0;
};

// The normaliser's rules, step by step, with 0-based positions.
bool is_blank_or_nul(char c) {
  return c == ' ' || c == '\0';
}

bool is_separator(char c) {
  return is_blank_or_nul(c) || c == '=' || c == '!' || c == ';' || c == '.';
}

bool is_white(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool holds_only_blanks(std::string_view t) {
  for (char c : t) {
    if (!is_blank_or_nul(c)) return false;
  }
  return true;
}

std::string left_justified(std::string_view t, std::size_t keep, std::size_t width) {
  std::size_t i = 0;
  while (i < t.size() && is_white(t[i]))
    ++i;
  std::string out(t.substr(i, keep));
  out.resize(width, ' ');
  return out;
}

std::string terminated(std::string_view value, std::size_t most) {
  std::size_t nul = value.find('\0');
  return std::string(value.substr(0, nul).substr(0, most));
}

quantor::NormalisedLine reference_cut(std::string_view text) {
  quantor::NormalisedLine out;
  std::string work;
  if (text.empty() || is_blank_or_nul(text[0]) || text[0] == '!') {
    work = left_justified(text, 255, kLine);
  } else {
    std::size_t blank = text.find(' ');
    std::string_view label = text.substr(0, blank);
    out.label = std::string(label.substr(0, 40));
    out.label.resize(40, ' ');
    work = left_justified(blank == std::string_view::npos ? text : text.substr(blank), 255, kLine);
  }
  std::size_t p = 0;
  bool first_pass = true;
  for (;;) {
    if (!first_pass && holds_only_blanks(work)) break;
    first_pass = false;
    if (p >= kLine) broken("reference: the scan passed position 256", text);
    if (!is_separator(work[p])) {
      ++p;
      continue;
    }
    std::size_t cut = p == 0 ? 1 : p;
    out.tokens[static_cast<std::size_t>(out.count++)] =
        terminated(std::string_view(work).substr(0, cut), 40);
    work = left_justified(std::string_view(work).substr(cut), kLine, kLine);
    p = 0;
    if (out.count == 6) break;
  }
  if (!holds_only_blanks(work)) {
    out.tokens[static_cast<std::size_t>(out.count++)] =
        terminated(std::string_view(work).substr(0, 40), 40);
  }
  return out;
}

void check_cut(std::string_view line, bool compare_with_rules) {
  quantor::NormalisedLine cut = quantor::cut_line(line);
  if (cut.count < 1 || cut.count > 7) broken("not 1 to 7 tokens", line);
  if (cut.label.size() != 40) broken("label not 40 bytes", line);
  for (std::size_t i = 0; i < cut.tokens.size(); ++i) {
    if (cut.tokens[i].size() > 40) broken("token longer than 40 bytes", line);
    if (cut.tokens[i].find('\0') != std::string::npos) broken("token holds a NUL", line);
    if (i >= static_cast<std::size_t>(cut.count) && !cut.tokens[i].empty()) {
      broken("a slot after the last token is not empty", line);
    }
  }
  std::string block = quantor::trace_block(cut);
  if (block.size() < 11 || block.compare(block.size() - 11, 11, "\r\n----ask\r\n") != 0) {
    broken("trace block does not end with ----ask", line);
  }
  // A cut asked for fewer tokens gives the first ones of the full cut.
  for (int wanted = 1; wanted < 7; ++wanted) {
    std::string label;
    quantor::TokenList tokens;
    int count = quantor::cut_line(line, label, tokens, wanted);
    if (label != cut.label) broken("a shorter cut gives another label", line);
    if (count != std::min(wanted, cut.count)) broken("a shorter cut gives another count", line);
    for (std::size_t i = 0; i < tokens.size(); ++i) {
      bool kept = i < static_cast<std::size_t>(count);
      if (tokens[i] != (kept ? cut.tokens[i] : std::string())) {
        broken("a shorter cut gives other tokens", line);
      }
    }
  }
  if (!compare_with_rules) return;
  quantor::NormalisedLine expected = reference_cut(line);
  if (cut.label != expected.label) broken("label differs from the rules", line);
  if (cut.count != expected.count) broken("token count differs from the rules", line);
  if (cut.tokens != expected.tokens) broken("tokens differ from the rules", line);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);

  // The normaliser on the raw first bytes, as given and as a 256-byte line.
  std::string_view head = bytes.substr(0, kLine);
  check_cut(head, false);
  std::string padded(head);
  padded.resize(kLine, ' ');
  check_cut(padded, true);

  // The line reader over all the bytes, read by read against the rules.
  quantor::MemoryPlatform platform;
  platform.add_file("F", std::string(bytes));
  quantor::ErrorState error;
  quantor::TextFile file;
  file.open("F", platform, error);
  if (error.code != quantor::kNoError || !file.is_open()) broken("the open failed", head);
  ReferenceReader reference(bytes);
  std::string record(kLine, '#');
  std::string expected(kLine, '#');
  std::size_t reads = 0;
  for (;;) {
    bool end = file.at_end(error);
    if (error.code != quantor::kNoError) broken("the end test set an error", head);
    if (end != reference.at_end()) broken("the end test differs from the rules", head);
    bool got = file.read_next(record, error);
    bool wanted = reference.read(expected);
    if (got != wanted) broken("a read differs from the rules", head);
    if (got == end) broken("the end test disagrees with the read", record);
    if (record.size() != kLine) broken("record not 256 bytes", record);
    if (record != expected) broken("record differs from the rules", record);
    if (!got) {
      if (error.code != quantor::kRecordNotAvailable) broken("a failed read without 33", record);
      if (file.read_next(record, error)) broken("a read after the end succeeded", record);
      break;
    }
    if (file.last_length() > kLine ||
        record.find_first_not_of(' ', file.last_length()) != std::string::npos) {
      broken("the record is not blank after the length of the read", record);
    }
    // Every read takes at least one byte, so the reads end.
    if (++reads > size) broken("more lines than bytes", record);
    check_cut(record, true);
  }
  file.close(error);
  if (error.code != quantor::kNoError) broken("the close failed", head);
  return 0;
}
