/*
 * Prints the closing report of a system straight to the console, piece by piece, so the order of
 * the calls is the order on paper. A table with one row per application and a totals row comes
 * first, then single figures, then four titled lists. Table columns are kept in line by padding
 * each value to a fixed width, while list entries have no columns and are wrapped instead. Nothing
 * is kept between calls.
 */
#include "report/system_text.h"

#include <string>
#include <string_view>

#include "text/text.h"

namespace quantor {

namespace {

constexpr std::size_t kLineWidth = 80;
constexpr std::size_t kNameWidth = 14;
// The name column of 14 is followed by columns of 5, 8, 7, 10, 6, 11 and 11, each after one blank,
// 79 columns in all. The same widths stand in kDashes, application_figures and the totals row, and
// must change together.
constexpr char kHeading[] =
    "Application    Procs Measured Imports      Lines  Files   Own hours   In system";
constexpr char kDashes[] =
    "               ----- -------- ------- ---------- ------ ----------- -----------";

// A count right-aligned in a column of `width`: grouped (1,234) when that
// fits, else its plain digits, which are never cut.
std::string count(std::int64_t n, std::size_t width) {
  // In a width of 8, 1234567 would be 1,234,567 with nine characters, so it falls back to seven
  // digits and one blank before them. A number with more digits than the width pushes the rest of
  // its row to the right.
  std::string picture = grouped_number(n);
  if (picture.size() > width) picture = number_text(n);
  return picture.size() >= width ? picture : std::string(width - picture.size(), ' ') + picture;
}

std::string hours(double value, std::size_t width) {
  return right_align(real_text(value), width);
}

// `line` in lines of at most 80 columns, broken at blanks; the lines after
// the first indented by four. A word longer than a line stands whole.
void write_wrapped(Console& out, std::string_view line) {
  std::string_view indent;
  while (indent.size() + line.size() > kLineWidth) {
    // A blank at index `room` itself may be the break, since the text before it then fills the
    // line exactly: 80 characters on the first line, 76 on the later ones.
    std::size_t room = kLineWidth - indent.size();
    std::size_t lead = line.find_first_not_of(' ');
    std::size_t cut = line.rfind(' ', room);
    // The last blank that fits may belong to the leading blanks, as with two blanks and a word of
    // 90 characters. Breaking there would write an empty-looking line, so the break moves to the
    // first blank after that word; if there is none, the rest is written whole below.
    if (cut == std::string_view::npos || cut <= lead) cut = line.find(' ', lead);
    if (cut == std::string_view::npos) break;
    out.write(std::string(indent) + std::string(line.substr(0, cut)) + "\r\n");
    // The blank at the break is dropped. As `cut` lies beyond the first word's start, `line` gets
    // shorter on each turn and the loop ends.
    line = line.substr(cut + 1);
    indent = "    ";
  }
  out.write(std::string(indent) + std::string(line) + "\r\n");
}

std::string application_figures(const SystemApplication& app) {
  const MeasuredApplication& measured = app.measured;
  // A run that did not complete shows zero hours of its own; its hours in the system are printed
  // as they stand.
  double own_hours = measured.completed ? measured.programming_hours : 0.0;
  return ' ' + count(app.procedures, 5) + ' ' + count(app.measured_procedures, 8) + ' ' +
         count(app.resolved_imports, 7) + ' ' + count(measured.procedure_totals.line_count, 10) +
         ' ' + count(app.files, 6) + ' ' + hours(own_hours, 11) + ' ' +
         hours(app.hours_in_system, 11);
}

void applications_table(const MeasuredSystem& system, Console& out) {
  out.write(std::string(kHeading) + "\r\n");
  for (const SystemApplication& app : system.applications) {
    const std::string& name = app.name();
    // A name of up to 13 characters shares the line with its figures. From 14 on it has its own
    // line, and 14 blanks keep the figures under their headings.
    if (name.size() < kNameWidth) {
      out.write(fixed_text(name, kNameWidth) + application_figures(app) + "\r\n");
    } else {
      out.write(name + "\r\n" + std::string(kNameWidth, ' ') + application_figures(app) + "\r\n");
    }
  }
  const SystemTotals& t = system.totals;
  out.write(std::string(kDashes) + "\r\n");
  // The Files column takes the rows of the applications, not the number of labels, which
  // figure_lines prints. Own hours has no total, and eleven blanks hold its place so that the
  // system's hours land in the last column.
  out.write(fixed_text("Totals", kNameWidth) + ' ' + count(t.procedures, 5) + ' ' +
            count(t.measured_procedures, 8) + ' ' + count(t.resolved_imports, 7) + ' ' +
            count(t.line_count, 10) + ' ' + count(t.file_rows, 6) + ' ' + std::string(11, ' ') +
            ' ' + hours(t.programming_hours, 11) + "\r\n");
}

void figure_lines(const MeasuredSystem& system, Console& out) {
  const SystemTotals& t = system.totals;
  // The labels are padded to one length, so the equals signs and the numbers after them line up.
  const std::pair<const char*, std::int64_t> lines[] = {
      {"Imports resolved in the system     = ", t.resolved_imports},
      {"Imports found in no application    = ", t.unresolved_imports},
      {"Files of the system (labels)       = ", t.files},
      {"Files rows of the applications     = ", t.file_rows},
      {"Files owned in the system          = ", t.owned_files},
      {"Files declared EXTERNAL everywhere = ", t.external_everywhere},
      {"Files declared with other figures  = ", t.differing_files},
  };
  out.write("\r\n");
  for (const auto& [label, n] : lines)
    out.write(label + count(n, 6) + "\r\n");
}

// A titled list, "  none" when it is empty.
template <typename Entries, typename Write>
void list(Console& out, const char* title, const Entries& entries, Write write) {
  out.write(std::string("\r\n") + title + "\r\n");
  if (entries.empty()) out.write("  none\r\n");
  for (const auto& entry : entries)
    write(entry);
}

}  // namespace

void write_system_report(const MeasuredSystem& system, Console& out) {
  // The return type is spelled out because a plain lambda would return a copy of the name on each
  // call.
  const auto name = [&](ApplicationIndex i) -> const std::string& {
    return system.applications[i].name();
  };
  out.write("System of " + number_text(static_cast<std::int64_t>(system.applications.size())) +
            " applications\r\n\r\n");
  applications_table(system, out);
  figure_lines(system, out);
  list(out, "Links", system.links, [&](const SystemLink& link) {
    write_wrapped(out, "  " + name(link.from) + " uses " + name(link.to) + "  " +
                           number_text(link.procedures));
  });
  list(out, "Outside the system", system.outside, [&](const OutsideModule& module) {
    write_wrapped(out, "  " + name(module.from) + ": " + module.module_file + "  " +
                           number_text(module.procedures));
  });
  list(out, "Defined more than once", system.defined_more_than_once,
       [&](const RepeatedDefinition& repeated) {
         std::string applications;
         // The first name is preceded by a blank and later ones by a comma and a blank, giving "
         // INIT: SHOP, STOCK" for a name INIT defined in two applications.
         for (ApplicationIndex i : repeated.applications)
           applications += (applications.empty() ? " " : ", ") + name(i);
         write_wrapped(out, "  " + repeated.name + ":" + applications);
       });
  list(out, "System messages", system.messages,
       [&](const std::string& line) { write_wrapped(out, "  " + line); });
  out.write("\r\nAn include file read by several applications counts in each of them.\r\n");
  out.write("Programming Hours = " + real_text(system.totals.programming_hours) + "\r\n\f");
}

}  // namespace quantor
