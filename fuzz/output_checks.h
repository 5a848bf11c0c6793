// The checks of a run's page, JSON document and CSV table beside its text
// report, for the application fuzzer.
#ifndef QUANTOR_FUZZ_OUTPUT_CHECKS_H_
#define QUANTOR_FUZZ_OUTPUT_CHECKS_H_

#include <cstddef>

#include "fuzz_run.h"

namespace quantor::fuzzing {

// The page run of `app` beside its text run `text`: the same status, one
// whole page whose every "<" begins one of the writer's tags with its
// attribute values closed (the title included), and, when `bounded`, within
// the bound of the output.
void check_page(const Application& app, const Outcome& text, const RunOptions& options,
                std::size_t input_bytes, bool bounded);

// The JSON document of `app` beside its text run `text`: read by the
// comparison, its totals the sums of its rows, every row the line of the
// text report it stands for, and the same as itself; then the CSV table of
// the same run: the header and one record per row, or the header alone.
void check_document_and_table(const Application& app, const Outcome& text,
                              const RunOptions& options, std::size_t input_bytes, bool bounded);

}  // namespace quantor::fuzzing

#endif  // QUANTOR_FUZZ_OUTPUT_CHECKS_H_
