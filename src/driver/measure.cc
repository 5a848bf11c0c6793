#include "driver/measure.h"

#include <algorithm>
#include <memory>
#include <new>
#include <thread>
#include <utility>

#include "driver/command.h"
#include "driver/row_walk.h"
#include "model/diagnostics.h"
#include "model/estimate.h"
#include "model/exit_status.h"
#include "model/report_figures.h"
#include "model/run_state.h"
#include "modern/modern_run.h"
#include "scan/classic_run.h"
#include "scan/keywords.h"
#include "text/text.h"

namespace quantor {

namespace {

// The main file --modern would open, when the classic one does not open but
// that one does: a newcomer with Windows-era sources learns of the option on
// standard error (standard output stays as it is).
void hint_at_modern_sources(RunState& state, Console& errors) {
  FileNameParts parts = main_file_name_parts(state.names.command_line_name, true);
  std::string name =
      terminated_text(state.names.directory_prefix + parts.name + kModernExtension, kNameSize);
  std::shared_ptr<const std::string> bytes;
  if (state.platform.read_shared(name, bytes) != kNoError) return;
  errors.write("quantor: " + name + " is there; --modern measures Windows-era sources\n");
  errors.flush();
}

// Names the main program file, reads what lists the rows, walks them and
// makes the report's figures. Returns the exit status of a run that reaches
// its end.
int process(RunState& state, const MeasureRequest& request, MeasuredApplication& measured,
            Console* errors) {
  state.names.command_line_name = request.name;
  FileNameParts parts = main_file_name_parts(state.names.command_line_name, request.modern);
  state.names.drive_part = parts.drive;
  state.names.directory_part = parts.directory;
  state.names.name_part = parts.name;
  state.names.extension_part = parts.extension;
  state.names.directory_prefix =
      terminated_text(state.names.drive_part + state.names.directory_part, kNameSize);

  state.weights = EffortWeights{1, 2, 7, 50, 7};
  state.effort_points = 0;
  state.effort_parts = EffortBreakdown{};
  state.names.source_file_name =
      terminated_text(state.names.directory_prefix + state.names.name_part +
                          (request.modern ? kModernExtension : ".CLA"),
                      kNameSize);
  measured.application = state.names.source_file_name;
  measured.application_name = std::string(trim(state.names.name_part));
  state.console.write(" Processing " + state.names.source_file_name + "\r\n");
  state.start_time = state.platform.clock_value();

  bool main_file_opened;
  std::unique_ptr<RowMeasurer> rows;
  if (request.modern) {
    auto modern_run = std::make_unique<ModernRun>();
    main_file_opened = modern_run->read_declarations(state);
    rows = std::move(modern_run);
  } else {
    auto classic_run = std::make_unique<ClassicRun>();
    main_file_opened = classic_run->read_main_file(state);
    if (!main_file_opened && errors != nullptr) hint_at_modern_sources(state, *errors);
    rows = std::move(classic_run);
  }
  walk_rows(state, *rows);
  rows.reset();  // the readings made ahead are done with

  make_report_figures(state, measured);
  measured.elapsed_hundredths = elapsed_hundredths(state.platform.clock_value(), state.start_time);
  measured.completed = true;
  measured.main_file_opened = main_file_opened;
  return main_file_opened ? kExitSuccess : kExitUsage;
}

// A lack of memory that no reading could make up for (a reading that runs
// out of memory for one file gives that file's error 8 and goes on): the
// fatal stop, after what was written. Returns its status.
int out_of_memory(RunState& state) {
  try {
    state.error.set(kInsufficientMemory);
    fatal_error(state, "internal err memory");
  } catch (const RunEnded& ended) {
    return ended.status;
  } catch (const std::bad_alloc&) {
    // Not even the message could be made.
  }
  return kExitFatal;
}

}  // namespace

MeasuredApplication measure_application(const MeasureRequest& request, const RunOptions& options,
                                        Platform& platform, Console& progress, Console* errors) {
  // Windows-era sources are read in capitals, once each.
  CapitalsPlatform in_capitals(platform);
  CachingPlatform cached_files(request.modern ? static_cast<Platform&>(in_capitals) : platform);
  RunState state(progress, cached_files);
  state.options.trace = request.trace;
  state.options.keep_messages = request.keep_messages;
  state.options.plain_module_reads = options.plain_module_reads;
  state.options.plain_lines = options.plain_module_reads;
  state.options.reading_threads = options.reading_threads;
  state.options.reading_part_bytes = options.reading_part_bytes;
  if (state.options.reading_threads == 0) {
    state.options.reading_threads = std::clamp(std::thread::hardware_concurrency(), 1U, 8U);
  }

  MeasuredApplication measured;
  measured.modern = request.modern;
  try {
    measured.exit_status = process(state, request, measured, errors);
  } catch (const RunEnded& ended) {
    measured.exit_status = ended.status;
  } catch (const std::bad_alloc&) {
    measured.exit_status = out_of_memory(state);
  }
  measured.messages = std::move(state.messages);
  const std::vector<std::string>& messages = measured.messages;
  if (!measured.completed && messages.size() >= 2 && messages.back() == "Fatal error") {
    measured.fatal_message = messages[messages.size() - 2];
  }
  return measured;
}

MeasuredApplication refused_measurement(const std::string& refusal, const MeasureRequest& request,
                                        Console& progress) {
  MeasuredApplication measured;
  measured.modern = request.modern;
  measured.exit_status = kExitUsage;
  std::string line = "Error - " + refusal + ".";
  progress.write(line + "\r\n");
  if (request.keep_messages) measured.messages.push_back(std::move(line));
  return measured;
}

}  // namespace quantor
