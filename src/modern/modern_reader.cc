#include "modern/modern_reader.h"

#include <algorithm>

#include "model/diagnostics.h"
#include "modern/code_part.h"
#include "text/text.h"

namespace quantor {

namespace {

constexpr std::size_t kIncludeNameWidth = 63;
constexpr std::size_t kTerminatorWidth = 40;

// Include files that are never read: the equates of the installation.
bool is_never_read(std::string_view name) {
  for (const char* skipped :
       {"KEYCODES.EQU", "ERRORS.EQU", "EQUATES.CLW", "KEYCODES.CLW", "ERRORS.CLW"}) {
    if (compare(name, skipped) == 0) return true;
  }
  return false;
}

// The include name of an INCLUDE statement: the text between the first "'"
// after "INCLUDE(" and the next one (to the end of the line, without trailing
// blanks, when there is no second quote), at most 63 characters; empty when
// no quote follows.
std::string include_name(std::string_view line) {
  std::size_t open = line.find("INCLUDE(");
  std::size_t quote = line.find('\'', open + 8);
  if (quote == std::string_view::npos) return {};
  std::size_t close = line.find('\'', quote + 1);
  std::string_view name = close == std::string_view::npos
                              ? trim(line.substr(quote + 1))
                              : line.substr(quote + 1, close - quote - 1);
  return std::string(name.substr(0, kIncludeNameWidth));
}

}  // namespace

ModernReader::ModernReader(RunState& state, FailedIncludes* failed)
    : state_(state), failed_(failed) {}

std::int16_t ModernReader::open(const std::string& name) {
  files_.clear();
  opened_.clear();
  once_opened_.clear();
  TextFile source;
  source.open(name, state_.platform, state_.error);
  if (state_.error.code != kNoError) return state_.error.code;
  files_.push_back(std::move(source));
  return kNoError;
}

bool ModernReader::read_physical_line(std::string& line) {
  ++physical_reads_;
  while (!files_.empty()) {
    if (files_.back().read_whole(line, read_error_)) {
      upper_in_place(line, line.size());
      return true;
    }
    files_.back().close(read_error_);  // an include file ends: its includer goes on
    files_.pop_back();
  }
  return false;
}

void ModernReader::write_line_message(std::string_view first, std::string_view line) {
  write_message(state_, first, line.substr(0, kModernLineWidth));
}

// Joins the lines that continue `line`: each piece up to its "|", the first
// with its indentation, the others left-justified after one blank, the last
// line taken whole. False when the input ends inside (a declarations reader
// then ends its reading).
bool ModernReader::join_continued(std::string& line) {
  std::size_t bar = continuation_bar(line);
  if (bar == std::string::npos) return true;
  std::string joined = line.substr(0, bar);
  std::string next;
  for (;;) {
    if (!read_physical_line(next)) {
      if (measuring()) {
        write_line_message("unexpected error", line);
        fatal_stop(state_);
      }
      return false;
    }
    line = next;
    bar = continuation_bar(next);
    std::string_view piece =
        bar == std::string::npos ? std::string_view(next) : std::string_view(next).substr(0, bar);
    joined = std::string(trim(joined)) + ' ' + std::string(skip_white_space(piece));
    if (bar == std::string::npos) {
      line = std::move(joined);
      return true;
    }
  }
}

void ModernReader::follow_include(const std::string& line) {
  std::string name = include_name(skip_white_space(line));
  state_.names.include_file_name = name;
  if (is_blank(name)) {
    if (measuring()) write_line_message("bad include name", line);
    return;
  }
  if (is_never_read(name)) return;
  const bool once = blank_free(code_part(line)).find(",ONCE") != std::string::npos;
  if (once && opened_.count(name) != 0) return;
  if (files_.size() > kMaxOpenIncludes) {
    if (measuring()) write_message(state_, "include nested too deep =", name);
    return;
  }
  TextFile include;
  include.open(name, state_.platform, state_.error);
  if (state_.error.code != kNoError) {
    if (measuring() && failed_->names.insert(name).second) {
      if (failed_->told != nullptr) failed_->told->emplace_back(state_.messages.size(), name);
      write_message(state_, "include not found =", name);
    }
    return;
  }
  if (once) once_opened_.push_back(name);
  opened_.insert(name);
  files_.push_back(std::move(include));
  ++includes_opened_;
  if (measuring()) add32(state_.effort_points, state_.weights.include_weight);
}

// Skips the block opened by the OMIT( at `omit` of `line` up to the line that
// holds its terminator, which becomes `line`. False when the input ends first.
bool ModernReader::skip_omitted_block(std::string& line, std::size_t omit) {
  std::size_t start = omit + 6;  // after "OMIT('"
  std::string terminator;
  if (start < line.size()) {
    std::size_t quote = line.find('\'', start);
    std::string_view text = quote == std::string::npos
                                ? std::string_view(line).substr(start)
                                : std::string_view(line).substr(start, quote - start);
    terminator = std::string(trim(text.substr(0, kTerminatorWidth)));
  }
  std::string skipped;
  for (;;) {
    if (!read_physical_line(skipped) || !join_continued(skipped)) return false;
    if (skipped.find("!GENERATED PROCEDURE") != std::string::npos) skipped_generated_ = true;
    if (!terminator.empty() && skipped.find(terminator) != std::string::npos) {
      line = std::move(skipped);
      return true;
    }
  }
}

void ModernReader::fill_current_line() {
  const std::string& line = line_;
  std::size_t n = std::min(line.size(), kModernLineWidth);
  std::string& current = state_.reader.current_line;
  if (current.size() != kRecordSize) current.assign(kRecordSize, ' ');
  // Beyond the line delivered before, the record is blank already.
  std::size_t before = std::min(state_.reader.current_line_end, kRecordSize);
  current.replace(0, n, line, 0, n);
  if (before > n)
    std::fill(current.begin() + static_cast<std::ptrdiff_t>(n),
              current.begin() + static_cast<std::ptrdiff_t>(before), ' ');
  state_.reader.current_line_end = n;
}

bool ModernReader::next_line(bool fill) {
  includes_opened_ = 0;
  skipped_generated_ = false;
  physical_reads_ = 0;
  const bool from_source = files_.size() == 1;
  line_start_ = from_source ? files_.front().position() : 0;
  std::string& line = scratch_;
  for (;;) {
    if (!read_physical_line(line) || !join_continued(line)) return false;
    if (begins_with(skip_white_space(line), "INCLUDE(")) {
      follow_include(line);
      continue;  // the next line is examined like any other
    }
    std::size_t omit = find_in_code(line, "OMIT(");
    if (omit != std::string::npos && !skip_omitted_block(line, omit)) return false;
    delivered_as_read_ = from_source && physical_reads_ == 1 && files_.size() == 1;
    line_.swap(line);
    if (fill) fill_current_line();
    return true;
  }
}

}  // namespace quantor
