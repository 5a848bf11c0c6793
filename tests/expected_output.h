// Pieces of a text report as the tests of odd sources and limits expect
// them, and the small main programs those tests measure.
#ifndef QUANTOR_TESTS_EXPECTED_OUTPUT_H_
#define QUANTOR_TESTS_EXPECTED_OUTPUT_H_

#include <array>
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace quantor::testing {

inline const std::string kHeading =
    "Name                 Lines Comnt Com% Embed Files Incld Routn  Scr Rpt Gen\r\n";
inline const std::string kDashes =
    "                     ----- -----      ----- ----- ----- -----  --- --- ---\r\n";
inline const std::string kNoFiles = "\r\n-- No files for this application! \r\n\n";
inline const std::string kFilesHeading =
    "\r\nName               Driver      Keys  Memos Fields Strngs Others Groups \r\n";
inline const std::string kFilesDashes =
    "                              ----- ------ ------ ------ ------ ------\r\n";

// `text` cut or blank padded to `width`.
std::string padded(const std::string& text, std::size_t width);

// `text` right-aligned in `width`, blanks before it.
std::string right(const std::string& text, std::size_t width);

// The banner and the processing line.
std::string opening(const std::string& main_file);

// A progress line: the module file is shown in its 18 characters.
std::string progress(const std::string& name, int module, const std::string& file);

// The line of a measured procedure; the counters as they must read (Lines,
// Comnt, Com%, Embed, Files, Incld, Routn) and the marks Scr, Rpt, Gen.
std::string measured(const std::string& name, const std::array<std::string, 7>& c,
                     const std::string& marks);

// The line of a procedure that was not measured, with its status text.
std::string not_measured(const std::string& name, const std::string& reason);

// The dashes and the totals line of the procedure table.
std::string procedure_totals(const std::string& procs, const std::array<std::string, 7>& c,
                             const std::array<std::string, 3>& counts);

// A line of the files table: label, driver, Keys, Memos, Fields, Strngs, Others, Groups.
std::string file_row(const std::string& label, const std::string& driver,
                     const std::array<std::string, 6>& c);

// The last two lines of a run whose clock did not move.
std::string ending(const std::string& hours);

// A main program MYAPP.CLA whose MAP names `modules` (module name, then the
// procedures it holds) and whose CODE line is its last line.
std::string main_program(const std::vector<std::pair<std::string, std::vector<std::string>>>& map);

// A MAP of `count` prototypes in module `module`.
std::string map_of(int count, const std::string& module);

}  // namespace quantor::testing

#endif  // QUANTOR_TESTS_EXPECTED_OUTPUT_H_
