// A run state over in-memory files, for the tests of source analysis.
#ifndef QUANTOR_TESTS_SCAN_FIXTURE_H_
#define QUANTOR_TESTS_SCAN_FIXTURE_H_

#include <string>
#include <vector>

#include "model/report_figures.h"
#include "model/run_state.h"
#include "scan/source_reader.h"
#include "test_support.h"
#include "text/console.h"
#include "text/memory_platform.h"
#include "text/text.h"

namespace quantor::testing {

struct ScanFixture {
  MemoryPlatform platform;
  StringConsole console;
  RunState state{console, platform};

  ScanFixture() { state.weights = EffortWeights{1, 2, 7, 50, 7}; }

  // Adds a file whose lines are given with "\n" (written with CR LF).
  void add(const std::string& name, const std::string& text) {
    platform.add_file(name, crlf(text));
  }

  // Opens `name` as the source file.
  void open(const std::string& name) {
    state.names.source_file_name = name;
    open_source_file(state);
  }

  // The measurement of the rows and files in the tables, as a run that
  // opened its main file and walked the rows makes it.
  MeasuredApplication report() {
    MeasuredApplication measured;
    make_report_figures(state, measured);
    measured.completed = true;
    measured.main_file_opened = true;
    return measured;
  }

  // Every line next_line delivers until the end of input, trailing blanks removed.
  std::vector<std::string> delivered_lines() {
    std::vector<std::string> lines;
    for (;;) {
      next_line(state);
      if (state.reader.at_end_of_input()) return lines;
      lines.emplace_back(trim(state.reader.current_line));
    }
  }
};

}  // namespace quantor::testing

#endif  // QUANTOR_TESTS_SCAN_FIXTURE_H_
