/*
 * Builds the exact text that tests compare with a run's report, and the main programs that such
 * runs measure. Figures arrive as finished strings, so the code here only places them: names are
 * cut or blank filled by one helper, numbers are right-aligned by another, and the row builders
 * join the results. Column positions must agree with the heading constants in the header file.
 */
#include "expected_output.h"

#include "driver/run.h"
#include "test_support.h"

namespace quantor::testing {

std::string padded(const std::string& text, std::size_t width) {
  std::string out = text.substr(0, width);
  out.resize(width, ' ');
  return out;
}

// The comparison keeps the unsigned subtraction from wrapping. Longer text is not cut: "1,001" in
// width 4 comes back whole and pushes the rest of the line right.
std::string right(const std::string& text, std::size_t width) {
  return std::string(width > text.size() ? width - text.size() : 0, ' ') + text;
}

std::string opening(const std::string& main_file) {
  return banner() + " Processing " + main_file + "\r\n";
}

std::string progress(const std::string& name, int module, const std::string& file) {
  // Ends in CR alone, without LF, so the next output starts on the same line.
  return "mod=" + name + " " + std::to_string(module) + " " + padded(file, 18) +
         std::string(18, ' ') + "\r";
}

std::string measured(const std::string& name, const std::array<std::string, 7>& c,
                     const std::string& marks) {
  // The figures end at column 61, so the three marks land under the middle letters of Scr, Rpt and
  // Gen. `marks` must hold three characters.
  return padded(name, 20) + " " + right(c[0], 5) + " " + right(c[1], 5) + " " + right(c[2], 4) +
         " " + right(c[3], 5) + " " + right(c[4], 5) + " " + right(c[5], 5) + " " + right(c[6], 5) +
         "   " + marks[0] + "   " + marks[1] + "   " + marks[2] + "\r\n";
}

std::string not_measured(const std::string& name, const std::string& reason) {
  // No blank is added after the 20 name characters; the reason starts right there.
  return padded(name, 20) + reason + "\r\n";
}

std::string procedure_totals(const std::string& procs, const std::array<std::string, 7>& c,
                             const std::array<std::string, 3>& counts) {
  // "Procs=", 4 digits and the 11 characters up to the first figure make 21, the same start as in
  // a measured row.
  return kDashes + "Procs=" + right(procs, 4) + "    Totals " + right(c[0], 5) + " " +
         right(c[1], 5) + " " + right(c[2], 4) + " " + right(c[3], 5) + " " + right(c[4], 5) + " " +
         right(c[5], 5) + " " + right(c[6], 5) + " " + right(counts[0], 3) + " " +
         right(counts[1], 3) + " " + right(counts[2], 3) + "\r\n\n";
}

std::string file_row(const std::string& label, const std::string& driver,
                     const std::array<std::string, 6>& c) {
  // The first count follows the driver without a blank; the loop adds one before each other count.
  std::string line = padded(label, 18) + " " + padded(driver, 10) + right(c[0], 6);
  for (std::size_t i = 1; i < 6; ++i)
    line += " " + right(c[i], 6);
  return line + "\r\n";
}

std::string ending(const std::string& hours) {
  return "  Processing time =  0:00:00\r\nProgramming Hours = " + hours + "\r\n\f";
}

std::string main_program(const std::vector<std::pair<std::string, std::vector<std::string>>>& map) {
  std::string text = "  PROGRAM\n  MAP\n";
  for (const auto& [module, procedures] : map) {
    text += "    MODULE('" + module + "')\n";
    for (const std::string& p : procedures)
      text += "      " + p + " PROCEDURE\n";
    text += "    END\n";
  }
  // The pieces use a bare \n because crlf gets the whole text once.
  return crlf(text + "  END\n  CODE\n");
}

std::string map_of(int count, const std::string& module) {
  std::string text = "  PROGRAM\n  MAP\n    MODULE('" + module + "')\n";
  // Every prototype has the same name, P; only their number varies.
  for (int i = 0; i < count; ++i)
    text += "      P PROCEDURE\n";
  return crlf(text + "    END\n  END\n  CODE\n");
}

}  // namespace quantor::testing
