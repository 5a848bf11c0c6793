// The state of one run: the tables, the shared variables, the two text-file
// handles, the console and the platform. Every operation of the system works
// on one RunState passed by reference; a fresh RunState is a fresh run.
#ifndef QUANTOR_MODEL_RUN_STATE_H_
#define QUANTOR_MODEL_RUN_STATE_H_

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "model/tables.h"
#include "text/console.h"
#include "text/error_state.h"
#include "text/line_reader.h"
#include "text/platform.h"

namespace quantor {

struct RunState;

// Is shown every line the line reader delivers, right after it is delivered.
class LineWatch {
 public:
  virtual ~LineWatch() = default;
  virtual void delivered(const RunState& state) = 0;
};

constexpr std::size_t kNameSize = 64;    // terminated texts of file names
constexpr std::size_t kLabelWidth = 40;  // fixed text
constexpr std::size_t kTokenSlots = 16;
constexpr std::size_t kTokenSize = 41;  // terminated text: at most 40 characters

// The effort weights, assigned when processing starts.
struct EffortWeights {
  std::int16_t short_embed_weight = 0;  // 1: per line of an embedded block of at most 20 lines
  std::int16_t line_weight = 0;         // 2: per line of a longer block or non-generated procedure
  std::int16_t include_weight = 0;      // 7: per INCLUDE whose file is tried
  std::int16_t form_weight = 0;         // 50: per screen and per report
  std::int16_t procedure_weight = 0;    // 7: per listed procedure
};

struct RunState {
  RunState(Console& console_sink, Platform& platform_layer)
      : console(console_sink), platform(platform_layer) {}

  Console& console;
  Platform& platform;
  ErrorState error;

  ModulesTable modules;
  ProceduresTable procedures;
  FilesTable files;

  // Command line and file names (terminated texts).
  std::string command_line_name;  // size 64
  std::string drive_part;         // size 3
  std::string directory_part;     // size 64
  std::string name_part;          // size 9
  std::string extension_part;     // size 5
  std::string directory_prefix;   // size 64
  std::string source_file_name;   // size 64
  std::string include_file_name;  // size 64
  std::string operation_name;     // size 13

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

  std::uint8_t trace_flag = 0;
  char include_flag = ' ';       // blank, "O" (first line of a just-opened include) or "Y"
  char end_of_input_flag = ' ';  // "E" once the source file has no more lines
  char generated_flag = ' ';     // "Y" once a generated-procedure marker was skipped

  std::int16_t embed_line_counter = 0;
  std::int16_t module_counter = 0;

  // Report totals.
  std::int16_t listed_procedure_count = 0;
  std::array<std::int32_t, 8> procedure_totals{};
  std::int16_t screen_count = 0;
  std::int16_t report_count = 0;
  std::int16_t generated_count = 0;
  std::int16_t listed_file_count = 0;
  std::array<std::int32_t, 6> file_totals{};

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
  // Set while a module file is read ahead of its scans.
  LineWatch* line_watch = nullptr;
  // Set while the FILE analyser reads the lines of a declaration.
  bool in_file_declaration = false;

  std::int32_t start_time = 0;
  std::int32_t effort_points = 0;
  EffortWeights weights;

  // Every message line written so far, in order, without its line end (the
  // fatal stop's "Fatal error" last when the run ends there).
  // Kept only when `keep_messages` is set (a JSON run): a text run writes them
  // and needs them no more.
  std::vector<std::string> messages;
  bool keep_messages = false;

  // Whether every scan reads its module from the top: when asked, and in
  // trace mode, whose pauses follow the lines as they are read.
  bool reads_modules_plainly() const { return plain_module_reads || trace_flag == 1; }

  // Token n (1-based) of the last normalised line.
  const std::string& token(std::size_t n) const { return token_list[n - 1]; }
};

}  // namespace quantor

#endif  // QUANTOR_MODEL_RUN_STATE_H_
