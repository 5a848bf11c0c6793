// The state of one run: the console and the platform, the tables, and the
// shared variables in named parts that say who writes them (the file names,
// the reader's state, the run's settings). Every
// operation of the system works on the part it needs, passed by reference: a
// reading of source lines on a ReadingState, the run's flow, scans and report
// on the whole RunState. Each says in its header which parts it reads and
// changes; a fresh RunState is a fresh run.
#ifndef QUANTOR_MODEL_RUN_STATE_H_
#define QUANTOR_MODEL_RUN_STATE_H_

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "model/effort.h"
#include "model/tables.h"
#include "text/console.h"
#include "text/error_state.h"
#include "text/line_reader.h"
#include "text/platform.h"

namespace quantor {

struct ReadingState;

// Is shown every line the line reader delivers, right after it is delivered.
class LineWatch {
 public:
  virtual ~LineWatch() = default;
  virtual void delivered(const ReadingState& state) = 0;
};

constexpr std::size_t kNameSize = 64;    // terminated texts of file names
constexpr std::size_t kLabelWidth = 40;  // fixed text
constexpr std::size_t kTokenSlots = 16;
constexpr std::size_t kTokenSize = 41;  // terminated text: at most 40 characters

// The names from the command line and of the files being read (terminated
// texts). The run flow writes the command-line name and its parts; the run
// flow and the scanners set the source file name before they open a file and
// the operation name before they report a file error; the source reader sets
// the include file name.
struct FileNames {
  std::string command_line_name;  // size 64
  std::string drive_part;         // size 3
  std::string directory_part;     // size 64
  std::string name_part;          // size 9
  std::string extension_part;     // size 5
  std::string directory_prefix;   // size 64
  std::string source_file_name;   // size 64
  std::string include_file_name;  // size 64
  std::string operation_name;     // size 13
};

// The state of the line reader and of the line it delivered last. The source
// reader writes the files, the current line and the flags; the normaliser the
// label and the tokens; the FILE analyser marks the lines of a declaration.
struct ReaderState {
  // The two text-file handles and their records (fixed texts of 256).
  TextFile source_file;
  TextFile include_file;
  std::string current_line = std::string(kRecordSize, ' ');
  // Every byte of the current line from this position on is a blank. The line
  // reader keeps it as it changes the line, so that the line's text can be
  // found without looking at its blank padding.
  std::size_t current_line_end = kRecordSize;
  std::string include_line = std::string(kRecordSize, ' ');

  // Results of normalising a line.
  std::string label = std::string(kLabelWidth, ' ');
  std::array<std::string, kTokenSlots> token_list;

  char include_flag = ' ';       // blank, "O" (first line of a just-opened include) or "Y"
  char end_of_input_flag = ' ';  // "E" once the source file has no more lines
  char generated_flag = ' ';     // "Y" once a generated-procedure marker was skipped

  // Set while a module file is read ahead of its scans.
  LineWatch* line_watch = nullptr;
  // Set while the FILE analyser reads the lines of a declaration.
  bool in_file_declaration = false;

  // Whether the line normalised last has a label. The normaliser writes the
  // label as blanks, or as a word that begins with a byte other than a blank
  // or a NUL, so its first byte tells.
  bool labelled() const { return !label.empty() && label[0] != ' '; }

  // Whether the source file had no more lines: the last read delivered none.
  bool at_end_of_input() const { return end_of_input_flag == 'E'; }
};

// How the run goes: set by the run flow before processing, read by all.
struct RunSettings {
  bool trace = false;  // trace mode
  // Keep every message line in the run's messages (every format but the text
  // report, which has written them as they came).
  bool keep_messages = false;
  // How the module scanner reads: from the top for every procedure (plain),
  // or by replaying the remembered readings of each module file.
  bool plain_module_reads = false;
  // Every line goes through the line reader's full path (no plain-line path).
  bool plain_lines = false;
  // Worker threads that make the module readings ahead of the scans (below 2:
  // none; each reading is made when its first scan wants it).
  unsigned reading_threads = 1;
  // The size of the parts in which the worker threads read a long module file
  // (from one procedure header on); 0 for the default.
  std::size_t reading_part_bytes = 0;
};

// What a reading of source lines reads and changes: the console and the
// platform, the file names, the line reader's state, the run's settings and
// weights, the effort it raises and the messages it writes. The run's own
// readings use the run state's; a reading made on a worker thread has one of
// its own, without the tables.
struct ReadingState {
  ReadingState(Console& console_sink, Platform& platform_layer)
      : console(console_sink), platform(platform_layer) {}

  Console& console;
  Platform& platform;
  ErrorState error;

  FileNames names;
  ReaderState reader;
  RunSettings options;

  // The effort: the weights assigned when processing starts, and the points
  // that the reader, the scanners and the report add up (a 32-bit sum), with
  // what raised them: every addition to the points adds to one of the parts,
  // so the parts' points add up to them until the scaling by the number of
  // files changes the points.
  std::int32_t effort_points = 0;
  EffortBreakdown effort_parts;
  EffortWeights weights;

  // Every message line written so far, in order, without its line end (the
  // fatal stop's "Fatal error" last when the run ends there).
  // Kept only when `options.keep_messages` is set (a JSON or page run): a text run
  // writes them and needs them no more.
  std::vector<std::string> messages;

  // Adds the parts that a reading made elsewhere added, and their points.
  void add_effort(const EffortBreakdown& added) {
    effort_parts.add(added);
    add32(effort_points, added.points());
  }

  // Token n (1-based) of the last normalised line.
  const std::string& token(std::size_t n) const { return reader.token_list[n - 1]; }
};

// The state of the run: what its readings read and change, the three tables
// and the MAP readers' count.
struct RunState : ReadingState {
  RunState(Console& console_sink, Platform& platform_layer)
      : ReadingState(console_sink, platform_layer) {}

  ModulesTable modules;
  ProceduresTable procedures;
  FilesTable files;

  // The MAP readers' count of module numbers.
  std::int16_t module_counter = 0;

  std::int32_t start_time = 0;

  // Whether every scan reads its module from the top: when asked, and in
  // trace mode, whose pauses follow the lines as they are read.
  bool reads_modules_plainly() const { return options.plain_module_reads || options.trace; }
};

}  // namespace quantor

#endif  // QUANTOR_MODEL_RUN_STATE_H_
