// Helpers of the tests of whole --modern runs in memory.
#ifndef QUANTOR_TESTS_MODERN_RUN_H_
#define QUANTOR_TESTS_MODERN_RUN_H_

#include <string>
#include <utility>
#include <vector>

#include "test_support.h"

namespace quantor::testing {

// Source files by name, their lines given with "\n" (written with CR LF).
using Files = std::vector<std::pair<std::string, std::string>>;

// A main file APP.CLW whose MAP names the procedure WORK in the module
// APP001.CLW.
inline constexpr char kWorkMain[] =
    "  PROGRAM\n"
    "  MAP\n"
    "    MODULE('APP001.CLW')\n"
    "Work  PROCEDURE\n"
    "    END\n"
    "  END\n"
    "  CODE\n"
    "  Work()\n";

// The columns of a row of the procedure table, or its status text.
using Columns = std::vector<std::string>;

// Runs the program in memory with `words` over `files`.
RunResult run_modern(const Files& files, std::vector<std::string> words = {"--modern", "APP"});

// Whether the output holds `line` followed by CR LF.
bool has_line(const std::string& output, const std::string& line);

}  // namespace quantor::testing

#endif  // QUANTOR_TESTS_MODERN_RUN_H_
