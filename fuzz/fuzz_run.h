// One run of the whole program on an application cut from a fuzzer's input,
// and the pieces that every check of its outputs shares.
#ifndef QUANTOR_FUZZ_FUZZ_RUN_H_
#define QUANTOR_FUZZ_FUZZ_RUN_H_

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "driver/run.h"

namespace quantor::fuzzing {

// The command-line words and the files (name, contents) of an application.
struct Application {
  std::vector<std::string> words;
  std::vector<std::pair<std::string, std::string>> files;  // name, contents
};

// Cuts the input into the command line and the files (see
// application_fuzzer.cc).
Application cut_input(std::string_view input);

struct Outcome {
  int status = -1;
  std::string output;
};

// Runs the program on `app` in memory; breaks the invariant of the effort
// when the parts of the points do not add up to them.
Outcome run_application(const Application& app, RunOptions options);

// Ends the fuzzer with `what` and the end of the output.
[[noreturn]] void broken(const char* what, const Outcome& outcome);

bool ends_with(std::string_view text, std::string_view tail);
bool starts_with(std::string_view text, std::string_view head);

// Whether `word` switches on trace mode (begins with /DEBUG in any case).
bool is_trace_word(std::string_view word);

// The most output a --modern run may write for `input_bytes` bytes of input:
// 64 KiB for what every run writes once (banner, headings, totals, estimate,
// the longest file names), and 512 bytes per input byte. That holds because
// everything else is written at most once for something that takes input
// bytes of its own:
// - a row (its progress line and report row, about 180 bytes, or about 560
//   as a JSON object) for each name listed, and a name is listed once and
//   needs a line of at least two bytes;
// - a files-table row (81 bytes) for each FILE line of at least 6 bytes;
// - a file-error line (under 160 bytes) per module, named by a MODULE entry
//   of at least 12 bytes;
// - the include messages (under 100 bytes each, three kinds) once per name,
//   which stands in an INCLUDE of at least 12 bytes, and "bad include name"
//   once per place, under 280 bytes for a line of at least 12.
// Without those rules an include file read again and again (a file including
// itself, or a chain of files each including the next several times)
// multiplies the output with the number of its readings. Trace mode is left
// out: it shows every line the run examines, and a line of an include file
// is examined as often as the file is read.
void check_bounded(const Application& app, std::size_t input_bytes, const Outcome& outcome);

// Whether the words ask for another kind of output than the text report
// (--modern chooses other rules, not another kind of output).
bool other_output(const Application& app);

// The words with `option` inserted before a "--" that ends the options, so
// that it stays an option.
Application with_option(const Application& app, const char* option);

}  // namespace quantor::fuzzing

#endif  // QUANTOR_FUZZ_FUZZ_RUN_H_
