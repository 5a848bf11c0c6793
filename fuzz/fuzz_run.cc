/*
 * Turns raw fuzzer bytes into command-line words and named files, runs the whole program on them
 * in memory, and holds the helpers that the checks of its output share. An Application comes from
 * cut_input, may be varied by with_option, and goes to run_application, whose Outcome the checks
 * then examine. Platform and console are built anew for each run, so no run sees another's files
 * or output. A failed check ends in broken, which aborts the process.
 */
#include "fuzz_run.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "model/effort.h"
#include "text/console.h"
#include "text/memory_platform.h"

namespace quantor::fuzzing {

namespace {

constexpr std::string_view kSeparator = "\x1E\x1E";
// Words and files beyond these limits are dropped without an error.
constexpr std::size_t kMaxFiles = 16;
constexpr std::size_t kMaxWords = 8;

constexpr std::size_t kOncePerRun = 64 * 1024;
constexpr std::size_t kPerInputByte = 512;

}  // namespace

Application cut_input(std::string_view input) {
  Application app;
  std::vector<std::string_view> pieces;
  for (;;) {
    std::size_t at = input.find(kSeparator);
    // Without a further separator `at` is npos and the whole rest becomes the last piece, so
    // pieces[0] exists even for empty input.
    pieces.push_back(input.substr(0, at));
    if (at == std::string_view::npos) break;
    input.remove_prefix(at + kSeparator.size());
  }
  std::string_view command_line = pieces[0];
  while (!command_line.empty() && app.words.size() < kMaxWords) {
    std::size_t blank = command_line.find(' ');
    std::string_view word = command_line.substr(0, blank);
    // Two blanks in a row give an empty word, which is skipped and does not count towards
    // kMaxWords.
    if (!word.empty()) app.words.emplace_back(word);
    if (blank == std::string_view::npos) break;
    command_line.remove_prefix(blank + 1);
  }
  for (std::size_t i = 1; i < pieces.size() && app.files.size() < kMaxFiles; ++i) {
    std::size_t line_end = pieces[i].find('\n');
    if (line_end == std::string_view::npos) continue;  // a name without contents
    app.files.emplace_back(std::string(pieces[i].substr(0, line_end)),
                           std::string(pieces[i].substr(line_end + 1)));
  }
  return app;
}

Outcome run_application(const Application& app, RunOptions options) {
  MemoryPlatform platform;
  for (const auto& [name, contents] : app.files)
    platform.add_file(name, contents);
  StringConsole console;
  Outcome outcome;
  bool parts_add_up = true;
  // Replaces any callback in the caller's options, but only in this by-value copy. If the run
  // never calls it, the check below passes.
  options.effort_seen = [&](const EffortBreakdown& parts, std::int32_t points) {
    parts_add_up = parts.points() == points;
  };
  outcome.status = run(app.words, platform, console, options);
  outcome.output = console.text();
  if (!parts_add_up) broken("the parts of the effort do not add up to the points", outcome);
  return outcome;
}

bool ends_with(std::string_view text, std::string_view tail) {
  // The size test comes first because the subtraction would wrap for a text shorter than the tail.
  return text.size() >= tail.size() && text.substr(text.size() - tail.size()) == tail;
}

bool starts_with(std::string_view text, std::string_view head) {
  return text.substr(0, head.size()) == head;
}

void broken(const char* what, const Outcome& outcome) {
  std::fprintf(stderr, "invariant broken: %s (status %d, %zu bytes of output)\n", what,
               outcome.status, outcome.output.size());
  std::string_view tail = outcome.output;
  if (tail.size() > 200) tail.remove_prefix(tail.size() - 200);
  std::fprintf(stderr, "last bytes of the output: [%.*s]\n", static_cast<int>(tail.size()),
               tail.data());
  std::abort();
}

bool is_trace_word(std::string_view word) {
  constexpr std::string_view kTrace = "/DEBUG";
  if (word.size() < kTrace.size()) return false;
  for (std::size_t i = 0; i < kTrace.size(); ++i) {
    char c = word[i];
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (c != kTrace[i]) return false;
  }
  return true;
}

void check_bounded(const Application& app, std::size_t input_bytes, const Outcome& outcome) {
  for (const std::string& word : app.words) {
    if (is_trace_word(word)) return;
  }
  // An input of 100 bytes may give 65536 + 51200 = 116736 bytes of output.
  if (outcome.output.size() > kOncePerRun + kPerInputByte * input_bytes) {
    broken("--modern: the output grows faster than the input", outcome);
  }
}

bool other_output(const Application& app) {
  for (const std::string& word : app.words) {
    if (starts_with(word, "--") && word != "--modern") return true;
  }
  return !app.words.empty() && (app.words[0] == "-h" || app.words[0] == "/?");
}

Application with_option(const Application& app, const char* option) {
  Application changed = app;
  auto options_end = std::find(changed.words.begin(), changed.words.end(), "--");
  // Without a "--" the search gives the end and the option is appended; the words a -- b become a
  // --modern -- b.
  changed.words.insert(options_end, option);
  return changed;
}

}  // namespace quantor::fuzzing
