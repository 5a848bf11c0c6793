// The line reader of Windows-era sources: one logical line per call, read
// whole, in capitals, with continued lines joined (a "|" outside literals and
// comments), INCLUDE statements followed (nested up to 8 files deep, ",ONCE"
// honoured) and the blocks that OMIT and COMPILE directives start skipped, as
// their conditions and the EQUATEs delivered so far decide. A reading is one
// source file with its include files, from its top to its end. Its platform
// hands the files back in capitals (CapitalsPlatform), so that a line read as
// it stands is delivered as a view of the file's bytes, never copied.
#ifndef QUANTOR_MODERN_MODERN_READER_H_
#define QUANTOR_MODERN_MODERN_READER_H_

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "model/run_state.h"
#include "modern/equates.h"
#include "text/error_state.h"
#include "text/line_reader.h"

namespace quantor {

// The longest delivered line: what the normaliser and the counters see.
constexpr std::size_t kModernLineWidth = 255;

// Include files open at once, the source file not counted.
constexpr std::size_t kMaxOpenIncludes = 8;

// The longest include name.
constexpr std::size_t kIncludeNameWidth = 63;

// Whether `name` is one of the include files that are never read: the
// equates of the installation.
bool is_never_read(std::string_view name);

// The include name of the INCLUDE statement `line` (upper case): the text
// between the first "'" after "INCLUDE(" and the next one (to the end of the
// line, without trailing blanks, when there is no second quote), at most 63
// characters; empty when no quote follows.
std::string include_name(std::string_view line);

// Include files that one reading opens at most.
constexpr std::size_t kMaxIncludesPerReading = 1000;

// The messages of a run's measuring readings that are written only the first
// time their key meets them, so that an include file read again and again
// cannot multiply the output: an include name's "include not found =",
// "include nested too deep =" and "too many includes =", and the "bad include
// name" of one line of one file.
struct OnceMessages {
  std::unordered_set<std::string> keys;
  // When set, each message written is noted with its key and the number of
  // message lines written before its own: a reading made ahead keeps them, so
  // that the run can leave out the lines whose key met an earlier module.
  std::vector<std::pair<std::size_t, std::string>>* noted = nullptr;
};

// A part of a module file read on its own: from a procedure header at
// `start` (the file's top for the first part) to the next of `next_starts`
// that the reading reaches as a part read from there would have begun.
struct ModulePart {
  std::size_t start = 0;
  const std::vector<std::size_t>* next_starts = nullptr;  // ascending; null: to the end
};

// Finds where the parts of a module file after the first start: procedure
// headers the reader delivers as they stand, at or after every `part_bytes`
// bytes. Empty for a file of less than two parts, and for one with as many
// INCLUDE statements as one reading opens include files at most.
std::vector<std::size_t> module_part_starts(std::string_view bytes, std::size_t part_bytes);

// The part starts of the module files of a run, each found once: the
// declarations reading and the measuring both read a long module in parts,
// and ask for its starts from any worker thread.
class ModulePartStarts {
 public:
  // module_part_starts() of file `name`, whose bytes are `bytes`.
  std::vector<std::size_t> of(const std::string& name, std::string_view bytes,
                              std::size_t part_bytes);

 private:
  std::mutex mutex_;
  std::unordered_map<std::string, std::vector<std::size_t>> starts_;  // by file name
};

// The include files that the reading of a part of a file opened, so that
// two parts are joined only where the reading from the top would have
// opened the same.
struct PartIncludes {
  std::unordered_set<std::string> opened;  // the names opened, upper-cased
  std::vector<std::string> once_opened;    // ",ONCE" includes opened for the first time
  std::size_t opens = 0;                   // the opens, of the same files or not

  // Whether a part that opened `later` may follow the parts that opened
  // these: it opened no ",ONCE" include that these opened (the reading from
  // the top skips it), and together they opened fewer include files than a
  // reading opens at most (neither part refused one, nor would the reading
  // from the top have).
  bool may_be_followed_by(const PartIncludes& later) const;
  // Adds what the part after these opened.
  void add(PartIncludes&& later);
};

class ModernReader {
 public:
  // A measuring reader writes its messages, adds 7 effort points per include
  // file it opens and writes each message of `once` the first time its key
  // meets it; a declarations reader (`once` null) writes and adds nothing.
  ModernReader(ReadingState& state, OnceMessages* once);

  // Asked of each include file just opened, with its name and handle (at its
  // top): true when none of its lines can matter to the caller, which then
  // never sees them; the file counts as opened and read (the caller defines
  // its EQUATEs). Null: every file is read.
  using PassOver = std::function<bool(const std::string& name, const TextFile& file)>;
  void pass_over_includes(PassOver pass_over) { pass_over_ = std::move(pass_over); }

  // Opens `name` as the source file of a new reading (no include file open,
  // no EQUATE delivered). Returns 0 or the error code of the failed open
  // (also in the error state).
  std::int16_t open(const std::string& name);

  // The EQUATEs of the reading, which decide its directives. The caller
  // gives it the main file's and tells it of each procedure header delivered.
  Equates& equates() { return equates_; }

  // Delivers the next logical line: the whole line in line(), its first 255
  // characters in the reader's current line (blank padded). False at the end
  // of the input: no line was delivered. A measuring reader ends the run with
  // the fatal stop when the input ends inside a continued line. Every EQUATE
  // line delivered is defined.
  // Changes reader.current_line, names.include_file_name, error, and, when
  // measuring, effort_points and messages. With `fill` false the current line
  // is left as it is, for a caller that looks at line() first.
  bool next_line(bool fill = true);

  // Puts the first 255 characters of line() in the reader's current line.
  void fill_current_line();

  // The line delivered last, whole, valid until the next call.
  std::string_view line() const { return line_; }
  // Whether the line delivered last is one physical line of the source file
  // itself, starting at line_start(), with nothing opened, joined or skipped
  // on the way.
  bool delivered_as_read() const { return delivered_as_read_; }
  std::size_t line_start() const { return line_start_; }

  // Moves the source file to `position` (the start of a line), for a reading
  // of a part of a file that starts there.
  void seek_source(std::size_t position) {
    if (!files_.empty()) files_.front().seek(position);
  }
  // Whether the reading is in the source file itself, no include file open.
  bool in_source_only() const { return files_.size() == 1; }
  // The bytes of the source file not read yet.
  std::string_view rest_of_source() const {
    return files_.empty() ? std::string_view()
                          : files_.front().bytes().substr(files_.front().position());
  }
  // The include files opened in this reading. Its ",ONCE" includes opened
  // for the first time are those a reading that began after them would skip.
  PartIncludes includes() const {
    return PartIncludes{opened_, once_opened_, includes_in_reading_};
  }
  // Include files opened (with success) during the last call.
  int includes_opened() const { return includes_opened_; }
  // Whether the last call skipped an omitted line holding "!GENERATED PROCEDURE".
  bool skipped_generated() const { return skipped_generated_; }

 private:
  bool measuring() const { return once_ != nullptr; }
  bool next_plain_line(bool fill);
  bool read_physical_line(std::string_view& line);
  bool join_continued(std::string_view& line);
  void follow_include(std::string_view line, std::size_t file, std::size_t position);
  bool is_open(const std::string& name) const;
  void write_once(std::string key, std::string_view first, std::string_view second);
  bool skip_omitted_block(std::string_view& line, const std::string& terminator);
  void write_line_message(std::string_view first, std::string_view line);
  void put_in_current_line(std::string_view text);
  void keep_equate_line(std::string_view line);

  ReadingState& state_;
  OnceMessages* once_;
  PassOver pass_over_;
  std::vector<TextFile> files_;  // the source file, then the open include files
  // The upper-cased names of files_; beyond files_.size(), those of include
  // files that ended, until the next INCLUDE.
  std::vector<std::string> file_names_;
  std::unordered_set<std::string> opened_;  // include names opened in this reading
  std::size_t includes_in_reading_ = 0;     // include files opened in this reading
  std::size_t last_read_file_ = 0;          // the file of the last physical line read
  std::size_t last_read_position_ = 0;      // and where in it the line began
  std::size_t last_read_next_ = 0;          // and where the line after it begins
  // The line delivered last: a view of the bytes of a file (held by
  // line_bytes_, which keep it valid after its file ends), of expanded_ or
  // of joined_. line_in_file_ tells whether it is the bytes of the last
  // physical line read as they stand.
  std::string_view line_;
  std::shared_ptr<const std::string> line_bytes_;
  bool line_in_file_ = false;
  std::string expanded_;   // the last physical line read, when it held a TAB to expand
  std::string joined_;     // the last continued line joined
  ErrorState read_error_;  // of the reads, which end a file whatever their error
  int includes_opened_ = 0;
  bool skipped_generated_ = false;
  bool delivered_as_read_ = false;
  std::size_t line_start_ = 0;
  int physical_reads_ = 0;  // in the call under way
  std::vector<std::string> once_opened_;
  Equates equates_;
  // The last read of the source file failed at a Ctrl-Z, which leaves the
  // line it reads into all blanks.
  bool source_at_ctrl_z_ = false;
};

}  // namespace quantor

#endif  // QUANTOR_MODERN_MODERN_READER_H_
