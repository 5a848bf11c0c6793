// A text-file handle: opened by name through the platform, read line by line
// into a 256-character record.
#ifndef QUANTOR_TEXT_LINE_READER_H_
#define QUANTOR_TEXT_LINE_READER_H_

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "text/error_state.h"
#include "text/platform.h"

namespace quantor {

constexpr std::size_t kRecordSize = 256;

// A handle is a plain value: a copy reads on from the same position of the same
// bytes, which lets a reader go back to a position it passed before.
class TextFile {
 public:
  // Opens the file named by `name` up to its first blank, upper-cased. Sets
  // `error` to 0, or to the platform's code (the handle then stays closed), or
  // to 52 when the handle is already open.
  void open(std::string_view name, Platform& platform, ErrorState& error);

  // Reads the next line into `record` (kRecordSize bytes, blank padded). A line
  // ends at CR LF or at an LF alone (both consumed, not stored), before a
  // Ctrl-Z (not consumed), after 256 characters, or at the end of the data. A
  // TAB becomes blanks up to the next multiple of 8. Returns false with code 33
  // when no byte is left (record unchanged) or the line starts at a Ctrl-Z
  // (record all blanks); 37 when the handle is not open.
  bool read_next(std::string& record, ErrorState& error);

  // Reads the next line whole into `line`, by the rules of read_next() but
  // without the cut after 256 characters: the line ends only at its line end,
  // before a Ctrl-Z or at the end of the data. False as read_next().
  bool read_whole(std::string& line, ErrorState& error);

  // Reads the next line as read_whole() does, without copying it: `line` is a
  // view of the file's bytes (valid while they are held, see shared_bytes()),
  // or of `expanded` when the line holds a TAB to expand.
  bool read_view(std::string_view& line, std::string& expanded, ErrorState& error);

  // A plain line is one that read_next() stores byte for byte: fewer than 256
  // bytes, none below 0x20 (so no TAB, CR or Ctrl-Z inside), ended by LF, by
  // CR LF or by the end of the data. Most source lines are plain.
  struct PlainLine {
    std::string_view text;  // the line's bytes, without its line end
    std::size_t next_position = 0;
  };
  // The next line, without moving, when it is plain. False when it is not,
  // when no line is left or when the handle is closed.
  bool peek_plain_line(PlainLine& line) const;
  // Moves past the line that peek_plain_line() gave, as read_next() would.
  void take(const PlainLine& line) {
    position_ = line.next_position;
    last_length_ = line.text.size();
  }

  // The number of record bytes the last successful read filled (the rest of
  // the record is blank padding).
  std::size_t last_length() const { return last_length_; }

  // True when no byte is left or the next byte is Ctrl-Z. On a closed handle:
  // sets code 37 and answers true.
  bool at_end(ErrorState& error) const;

  // Releases the file; 37 when the handle is not open.
  void close(ErrorState& error);

  bool is_open() const { return open_; }

  // The position of the next byte to read, and a move to another one (which
  // should be the start of a line).
  std::size_t position() const { return position_; }
  void seek(std::size_t position) { position_ = position; }
  // The file's bytes; empty when the handle is closed.
  std::string_view bytes() const { return open_ ? std::string_view(*data_) : std::string_view(); }
  // The same bytes, shared, for a reader that keeps views of them after the
  // handle is closed; null when the handle is closed.
  const std::shared_ptr<const std::string>& shared_bytes() const { return data_; }

 private:
  bool open_ = false;
  std::shared_ptr<const std::string> data_;  // the file's bytes, shared with the platform
  std::size_t position_ = 0;
  std::size_t last_length_ = 0;
};

}  // namespace quantor

#endif  // QUANTOR_TEXT_LINE_READER_H_
