/*
 * Splits long module files at procedure headers, has the parts read on worker threads and glues
 * the results into one reading per file. The constructor starts the work: part_starts chooses the
 * cuts and read makes each part. take later collects a file's parts in order through join_part,
 * and falls back to reading the whole file when a join is refused.
 */
#include "scan/read_ahead.h"

#include <algorithm>
#include <new>
#include <system_error>
#include <utility>

#include "scan/keywords.h"
#include "scan/normaliser.h"
#include "scan/source_reader.h"
#include "text/error_state.h"
#include "text/text.h"

namespace quantor {

std::vector<std::size_t> part_starts(const TextFile& file, std::size_t part_bytes) {
  // Seeking happens on a copy, so the caller's file keeps its position.
  TextFile probe = file;
  std::string line(kRecordSize, ' ');
  std::string label;
  TokenList tokens;
  return find_part_starts(file.bytes(), part_bytes, [&](std::size_t start, std::string_view text) {
    char first = text.empty() ? '\n' : text[0];
    // Cheap rejection before any seek: a header has its label in the first column. An empty line
    // counts as a line feed and fails here too.
    if (first == ' ' || first == '!' || static_cast<unsigned char>(first) < 0x20) return false;
    probe.seek(start);
    TextFile::PlainLine plain;
    if (!probe.peek_plain_line(plain)) return false;
    // The buffer is reused, so old text must go: "AB" written over "LONG PROCEDURE" would leave
    // "ABNG PROCEDURE", a false header.
    std::fill(line.begin(), line.end(), ' ');
    upper_copy(plain.text, line.data());
    if (!delivered_as_read(trim(std::string_view(line).substr(0, plain.text.size())))) {
      return false;
    }
    cut_line(line, label, tokens, 1);
    return starts_procedure(tokens[0]);
  });
}

bool join_part(ModuleReading& reading, ModuleReading& next) {
  // Both refusals come before any change, so a failed join leaves the two readings as they were.
  if (!reading.code_line) return false;
  for (const auto& entry : next.headers) {
    if (reading.headers.count(entry.first) != 0) return false;
  }
  // Offsets in the later part count from its own start: with 100 bytes already written, its mark
  // at 20 moves to 120. These values are taken before the appends below change them.
  const std::size_t output = reading.output.size();
  const std::size_t messages = reading.messages.size();
  const EffortBreakdown parts = reading.end.effort_parts;
  const bool generated = reading.end.generated;
  auto move_on = [&](ReadingMark& mark) {
    mark.output_end += output;
    mark.messages_end += messages;
    mark.effort_parts.add(parts);
    mark.generated = mark.generated || generated;
    // The effort in parts_added is not moved, because it counts from the procedure's own header.
    if (mark.counted) {
      CountedProcedure& counted = *mark.counted;
      counted.output_end += output;
      counted.messages_end += messages;
      counted.generated = counted.generated || generated;
      for (CountedFile& file : counted.files) {
        file.output_end += output;
        file.messages_end += messages;
      }
    }
  };
  for (auto& entry : next.headers) {
    move_on(entry.second);
    reading.headers.emplace(entry.first, std::move(entry.second));
  }
  move_on(next.end);
  reading.end = std::move(next.end);
  reading.fatal = next.fatal;
  reading.output += next.output;
  reading.messages.insert(reading.messages.end(), std::make_move_iterator(next.messages.begin()),
                          std::make_move_iterator(next.messages.end()));
  return true;
}

// The workers use the other members, so parts_ is declared last: it is built after them and
// destroyed before them. The index is filled later, which is fine as take alone uses it.
ReadAhead::ReadAhead(const ReadingInputs& inputs, std::vector<std::string> file_names,
                     unsigned threads, std::size_t part_bytes)
    : inputs_(inputs),
      part_bytes_(part_bytes),
      file_names_(std::move(file_names)),
      taken_(file_names_.size(), false),
      parts_(
          file_names_.size(),
          [this](std::size_t file) {
            TextFile text;
            ErrorState error;
            text.open(file_names_[file], inputs_.platform, error);
            return error.code == kNoError ? part_starts(text, part_bytes_)
                                          : std::vector<std::size_t>();
          },
          [this](std::size_t file, std::size_t part, const std::vector<std::size_t>& starts) {
            return read(file, part, starts);
          },
          threads) {
  for (std::size_t i = 0; i < file_names_.size(); ++i)
    index_.emplace(file_names_[i], i);
}

ReadingPart ReadAhead::read(std::size_t file, std::size_t part,
                            const std::vector<std::size_t>& starts) {
  // Part 0 begins at byte 0 and part n at starts[n - 1]: with starts 53, 86 and 106, part 2 begins
  // at 86.
  PartBounds bounds{part == 0 ? 0 : starts[part - 1], starts.empty() ? nullptr : &starts, part > 0};
  return read_part(inputs_, file_names_[file], bounds);
}

std::unique_ptr<ModuleReading> ReadAhead::take(const std::string& file_name) {
  auto found = index_.find(file_name);
  if (found == index_.end() || taken_[found->second]) return nullptr;
  const std::size_t file = found->second;
  // This flag has no lock, so take belongs to one thread.
  taken_[file] = true;
  ReadingPart whole = parts_.take(
      file,
      [](ReadingPart& reading, ReadingPart&& next) {
        return reading.reading && next.reading && join_part(*reading.reading, *next.reading);
      },
      [&] {
        return ReadingPart{read_module(inputs_, file_names_[file]), std::nullopt};
      });
  return std::move(whole.reading);
}

}  // namespace quantor
