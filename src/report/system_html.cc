/*
 * Builds the HTML page of a whole system in one string, to which each section function appends in
 * the order that system_html_report calls them. The figures are read from a MeasuredSystem that is
 * already totalled; only a few display values, such as the points deducted for imports, are worked
 * out here. The system's own sections come first and link down to the applications' sections,
 * which are written last. Those links work because both sides take their ids from application_id
 * and application_prefix, so ids must not be spelled out in any other way.
 */
#include "report/system_html.h"

#include <string_view>

#include "model/estimate.h"
#include "page/html_escape.h"
#include "page/html_page.h"
#include "report/html_report.h"
#include "report/system_html_links.h"
#include "text/json_writer.h"
#include "text/text.h"

namespace quantor {

namespace {

// What a system's page adds to the style of every page: links, the boxes
// and arrows of the links' picture, the files whose figures differ, and the
// headings of the applications' own sections one level down.
constexpr char kSystemStyle[] = R"(
a {
  color: var(--accent);
}

/* A long application name wraps in its cell rather than widen the table. */
th a,
td a {
  white-space: normal;
  overflow-wrap: anywhere;
}

section.application {
  margin-top: 40px;
  border-top: 3px solid var(--accent);
}

section.application > h2 {
  font-size: 1.45rem;
  border-bottom: 0;
  overflow-wrap: anywhere;
}

section.application > section > h3 {
  font-size: 1.2rem;
  margin: 24px 0 8px;
  padding-bottom: 4px;
  border-bottom: 1px solid var(--line);
}

h4 {
  font-size: 1rem;
  margin: 14px 0 6px;
}

dl.summary dd.detail {
  font-size: 0.85rem;
  font-weight: 400;
}

table[id$="-estimate-table"] th[scope="row"],
td.declared {
  white-space: normal;
  min-width: 12em;
}

tr.differs td:last-child {
  font-weight: 600;
  color: var(--warn-ink);
}

svg.links .box rect {
  fill: var(--band);
  stroke: var(--muted);
}

svg.links .link {
  fill: none;
  stroke: var(--accent);
  stroke-width: 1.5;
}

svg.links .head {
  fill: var(--accent);
}

@media print {
  section.application {
    break-before: page;
  }
}
)";

// Only exactly 1 takes the singular; 0 and negative numbers take the plural. The words may be
// verbs too, as in \"1 differs\" and \"2 differ\".
std::string count_text(std::int64_t n, const char* one, const char* many) {
  return grouped_number(n) + " " + (n == 1 ? one : many);
}

// Writes the title block and, if an application failed, a warning banner under it. The names in
// the banner are links, so a reader can go straight to the section that gives the reason.
void heading(std::string& out, const MeasuredSystem& system) {
  const std::int64_t n = static_cast<std::int64_t>(system.applications.size());
  out += "<header class=\"page\">\n<h1>System of " + grouped_number(n) + " applications</h1>\n";
  out += "<p class=\"meta\">";
  out += system.modern ? "Windows-era sources (--modern)" : "Classic (DOS-era) sources";
  out += " &middot; measured by quantor " QUANTOR_VERSION "</p>\n</header>\n";

  // The applications that were not measured to their end, first and in words.
  std::string which;
  for (ApplicationIndex a = 0; a < system.applications.size(); ++a) {
    // The order of the tests matters: the exit status is looked at only for a run that completed.
    // An unfinished run is told apart by whether it left a fatal message, and a null reason means
    // that there is nothing to report.
    const MeasuredApplication& measured = system.applications[a].measured;
    const char* why = !measured.completed
                          ? (measured.fatal_message ? "stopped at a fatal error" : "not measured")
                      : measured.exit_status != 0 ? "main file not found"
                                                  : nullptr;
    if (why == nullptr) continue;
    which += which.empty() ? "" : ", ";
    // The link is finished markup with the name escaped in it, so the collected text goes into the
    // banner as it is.
    which += application_link(system, a) + " (" + why + ")";
  }
  // Nothing went wrong, so the page gets no banner at all.
  if (which.empty()) return;
  out +=
      "<div class=\"banner\" role=\"alert\"><strong>&#9888; Not every application was "
      "measured:</strong> " +
      which +
      ". Their sections below say why; an application that did not complete counts 0 in "
      "the system.</div>\n";
}

// Prints the system's totals as they stand in the model. The detail arguments are finished markup,
// placed beside the figure they explain, so any text put into them must be escaped beforehand.
void summary_section(std::string& out, const MeasuredSystem& system) {
  const SystemTotals& t = system.totals;
  append_section_start(out, "system-summary", "Summary of the system");
  out += "<dl class=\"summary\">\n";
  append_summary_item(out, "applications", "Applications", grouped_number(t.applications));
  append_summary_item(out, "procedures", "Procedures listed", grouped_number(t.procedures),
                      "<dd class=\"detail\">every row, less the imports found in the "
                      "system</dd>");
  append_summary_item(out, "measured_procedures", "Measured",
                      grouped_number(t.measured_procedures));
  append_summary_item(out, "lines", "Lines", grouped_number(t.line_count));
  // Taken from the totals themselves and not averaged over the applications: lengths of 10 in 100
  // and 30 in 40 make 28 percent together, where the mean of 10 and 75 would be 42.
  append_summary_item(out, "comment_percentage", "Comment share",
                      number_text(comment_percentage(t)) + "%");
  append_summary_item(out, "resolved_imports", "Imports found in the system",
                      grouped_number(t.resolved_imports));
  append_summary_item(out, "unresolved_imports", "Imports found nowhere",
                      grouped_number(t.unresolved_imports));
  append_summary_item(
      out, "files", "Files of the system (labels)", grouped_number(t.files),
      "<dd class=\"detail\"><ul><li>rows in the applications: " + grouped_number(t.file_rows) +
          "</li><li>owned in the system: " + grouped_number(t.owned_files) +
          "</li><li>EXTERNAL everywhere: " + grouped_number(t.external_everywhere) +
          "</li><li>declared with other figures: " + grouped_number(t.differing_files) +
          "</li></ul></dd>");
  append_summary_item(out, "screens", "Screens", grouped_number(t.screens));
  append_summary_item(out, "reports", "Reports", grouped_number(t.reports));
  append_summary_item(out, "programming_hours", "Programming hours",
                      real_text(t.programming_hours));
  out += "</dl>\n</section>\n";
}

// A number cell of hours: shown as the report writes hours.
void hours_cell(SortableTable& table, double hours) {
  // The cell gets the hours twice: as a plain JSON number for the value and as the report's text
  // for the reader.
  table.figure(json_number(hours), real_text(hours));
}

void applications_section(std::string& out, const MeasuredSystem& system) {
  append_section_start(out, "system-applications", "The applications");
  out +=
      "<p class=\"note\">In command-line order, each with the figures of its own run and a link "
      "to its own sections below. An import found in the system counts where it was found, so "
      "the totals list every row less those imports; an application's hours in the system are "
      "its own less what its imports found in the system added.</p>\n";
  // Ten columns. The three kinds of row below, finished, not completed and foot, must each fill
  // all ten, or the figures end up under the wrong headings.
  SortableTable table(out, "system-application-table", "The applications of the system",
                      {{"No."},
                       {"Application", false},
                       {"Procedures"},
                       {"Measured"},
                       {"Imports found"},
                       {"Not found"},
                       {"Lines"},
                       {"Files"},
                       {"Hours alone"},
                       {"In the system"}});
  for (ApplicationIndex a = 0; a < system.applications.size(); ++a) {
    const SystemApplication& app = system.applications[a];
    const MeasuredApplication& measured = app.measured;
    table.row(measured.completed);
    // Numbered from 1, like the ids that application_id makes.
    table.number(static_cast<std::int64_t>(a) + 1);
    table.row_heading_markup(application_link(system, a));
    // The number and the name are already written, so the remark spans the other eight columns.
    // Going on to the next application keeps the partial figures of a stopped run off the page.
    if (!measured.completed) {
      table.spanning("Not completed: counts 0 in the system", 8);
      continue;
    }
    // The list can only be deduced if its members share one type, which is why the line count,
    // kept in another structure, is written separately.
    for (std::int64_t n :
         {app.procedures, app.measured_procedures, app.resolved_imports, app.unresolved_imports})
      table.number(n);
    table.number(measured.procedure_totals.line_count);
    table.number(app.files);
    hours_cell(table, measured.programming_hours);
    hours_cell(table, app.hours_in_system);
  }
  table.foot();
  const SystemTotals& t = system.totals;
  table.row();
  // Nothing to number in the foot; the empty cell keeps the label under the names.
  table.markup("");
  table.row_heading(count_text(t.applications, "application", "applications"));
  // The line count is widened by hand so that the list has a single type. The last figure is the
  // number of file rows, not of labels, because it stands under a column that counts each
  // application's own rows: a label declared in two applications counts twice.
  for (std::int64_t n : {t.procedures, t.measured_procedures, t.resolved_imports,
                         t.unresolved_imports, std::int64_t{t.line_count}, t.file_rows})
    table.number(n);
  // No sum under the hours alone: adding them up would count imports found in the system twice.
  // Only the hours in the system have a total.
  table.markup("");
  hours_cell(table, t.programming_hours);
  table.end();
  out += "</section>\n";
}

// Shows the calculation step by step so that a reader can follow it. The steps are worked out here
// for display, but each result in the last column comes from the model, so a change to the model's
// formula has to be made in these columns and in the note as well.
void estimate_section(std::string& out, const MeasuredSystem& system) {
  append_section_start(out, "system-estimate", "How the system&rsquo;s estimate was reached");
  out +=
      "<p class=\"note\">Each application counts its points before the scaling by the number "
      "of files, less the points of one procedure for each of its imports found in the system "
      "(they count where they were found), scaled by its own files factor: its points in the "
      "system. The system&rsquo;s points are their sum, and an hour of programming is 80 "
      "points; no factor is taken over the whole system. An include file that several "
      "applications read counts in each of them.</p>\n";
  SortableTable table(out, "system-estimate-table", "Effort points of the applications",
                      {{"Application", false},
                       {"Points before scaling"},
                       {"Imports found"},
                       {"Less"},
                       {"Points less imports"},
                       {"Files"},
                       {"Factor"},
                       {"Points in the system"}});
  for (ApplicationIndex a = 0; a < system.applications.size(); ++a) {
    const SystemApplication& app = system.applications[a];
    const MeasuredApplication& measured = app.measured;
    table.row(measured.completed);
    table.row_heading_markup(application_link(system, a, "estimate"));
    // Name, a remark over six columns and the points make up the eight columns. The points cell is
    // still written, so the last column has a figure for every application that the foot adds up.
    if (!measured.completed) {
      table.spanning("Not completed: counts 0", 6);
      table.number(app.points_in_system);
      continue;
    }
    // With a weight of 7 points for a procedure, 3 imports found take off 21; the table shows that
    // as -21, and 1000 points become 979.
    const std::int64_t less = app.resolved_imports * measured.weights.procedure_weight;
    table.number(measured.points_before_scaling);
    table.number(app.resolved_imports);
    table.number(-less);
    // Subtracted in 64 bits, since overflow of a signed 32-bit subtraction is undefined, and then
    // handed to wrap32.
    table.number(wrap32(std::int64_t{measured.points_before_scaling} - less));
    table.number(measured.file_totals.files);
    const std::string factor = json_number(files_scaling_factor(measured.file_totals.files));
    // One text serves both as value and as display, so the factor is shown without rounding.
    table.figure(factor, factor);
    table.number(app.points_in_system);
  }
  table.foot();
  // Foot rows are written by hand because they need a key attribute and a label across seven
  // columns, which leaves the eighth for the figure. Nothing is escaped here: label and key have
  // to be ready markup, and entities in the label depend on that.
  const auto foot_row = [&](const char* key, const char* label, const std::string& value,
                            const std::string& shown) {
    out += "<tr data-key=\"";
    out += key;
    out += "\"><th scope=\"row\" colspan=\"7\">";
    out += label;
    out += "</th><td class=\"num\" data-value=\"" + value + "\">" + shown + "</td></tr>\n";
  };
  const SystemTotals& t = system.totals;
  // The value stays plain while the shown text has separators, for example 12000 and 12,000, so
  // that a script can read the number.
  foot_row("effort_points", "Sum: the system&rsquo;s points", number_text(t.effort_points),
           grouped_number(t.effort_points));
  // A literal, as are the 80 in the note above and in the label below. All of them have to agree
  // with the divisor that the model uses for the hours.
  foot_row("points_per_hour", "Points per programming hour", "80", "80");
  foot_row("programming_hours", "Programming hours: the sum &divide; 80",
           json_number(t.programming_hours), real_text(t.programming_hours));
  table.end();
  out += "</section>\n";
}

void files_section(std::string& out, const MeasuredSystem& system) {
  append_section_start(out, "system-files", "The system&rsquo;s files");
  // Leaves early with the note alone, so the section has to be closed here too.
  if (system.files.empty()) {
    out += "<p class=\"note\">No application has a files table.</p>\n</section>\n";
    return;
  }
  out +=
      "<p class=\"note\">One entry per FILE label of any application. Its owner is the first "
      "application that declares it without EXTERNAL; its figures are the owner&rsquo;s "
      "(else those of the first row), and the last column says where another row of the label "
      "has other figures.</p>\n";
  // Eleven columns, six of them figures. They are filled from kFileCountColumns, so the headings
  // from Keys to Groups must match that list in number and order.
  SortableTable table(out, "system-file-table", "The system&rsquo;s files, by label",
                      {{"Label", false},
                       {"Owner", false},
                       {"Declared in", false},
                       {"Driver", false},
                       {"Keys"},
                       {"Memos"},
                       {"Fields"},
                       {"Strngs"},
                       {"Others"},
                       {"Groups"},
                       {"Figures", false}});
  for (const SystemFile& file : system.files) {
    // The class name ties the row to the style rule that colours its last cell, so the verdict on
    // the figures has to stay the last column.
    if (file.differs) {
      table.row_of_class("differs");
    } else {
      table.row();
    }
    table.row_heading(file.label);
    // Without an owner there is no section to link to, so plain words take the place of the link.
    table.markup(file.owner ? application_link(system, *file.owner, "files")
                            : std::string("none (EXTERNAL everywhere)"));
    std::string declared;
    for (const SystemFile::Declaration& declaration : file.declared_in) {
      if (!declared.empty()) declared += ", ";
      declared += application_link(system, declaration.application, "files");
      // The number of rows appears only when an application does not have exactly one for the
      // label, as in \"name (2 rows)\".
      if (declaration.rows != 1) declared += " (" + grouped_number(declaration.rows) + " rows)";
    }
    // Written straight to the page because the cell needs its own class for wrapping. The table
    // writes to the same string, so this line must stay between the owner's cell and the driver's.
    out += "<td class=\"declared\">" + declared + "</td>";
    table.text(file.driver);
    for (const FileCountColumn& member : kFileCountColumns)
      table.number(file.counts.*member.count);
    table.markup(file.differs ? "&#8800; differ" : "the same");
  }
  table.foot();
  const SystemTotals& t = system.totals;
  table.row();
  table.row_heading("Totals");
  // The counts use the text columns of the foot: labels under Owner, rows under Declared in, and
  // nothing under Driver.
  table.text(count_text(t.files, "file", "files"));
  table.text(count_text(t.file_rows, "row", "rows"));
  table.text("");
  for (const FileCountColumn& member : kFileCountColumns)
    table.number(t.file_counts.*member.count);
  table.text(count_text(t.differing_files, "differs", "differ"));
  table.end();
  out += "</section>\n";
}

// Application `a`'s own page sections, under its name, every id with its
// prefix; its imports found in the system link to where they were found.
void application_part(std::string& out, const MeasuredSystem& system, ApplicationIndex a) {
  const SystemApplication& app = system.applications[a];
  const MeasuredApplication& measured = app.measured;
  const std::string id = application_id(a);
  // For the second application the prefix is \"a2-\", which keeps ids apart that would otherwise
  // repeat in each application. The 3 puts its section headings at h3, below the h2 with its name.
  const PagePlace place{application_prefix(a), 3};
  out += "<section class=\"application\" id=\"" + id + "\" aria-labelledby=\"" + id +
         "-title\">\n<h2 id=\"" + id + "-title\">";
  append_html_text(out, app.name());
  out += "</h2>\n<p class=\"meta\">Application " + number_text(static_cast<std::int64_t>(a) + 1) +
         " of " + number_text(static_cast<std::int64_t>(system.applications.size()));
  if (measured.application) {
    out += " &middot; main file <code>";
    append_html_text(out, *measured.application);
    out += "</code>";
  }
  out += " &middot; processing time <span id=\"" + place.id("elapsed") + "\">" +
         processing_time_text(measured) +
         "</span> &middot; <a href=\"#system-applications\">the applications</a></p>\n";
  // Comes before the sections, so that a reader knows of a failed run before reading its figures.
  append_run_banner(out, measured);

  // Runs parallel to resolved_in, index by index. Entries for rows that were not found in the
  // system keep their default value, which is how the sections tell the two apart.
  ImportsFound found(app.resolved_in.size());
  for (std::size_t r = 0; r < app.resolved_in.size(); ++r) {
    if (app.resolved_in[r]) {
      ApplicationIndex in = *app.resolved_in[r];
      // The target is the other application's procedures section, for example \"a3-procedures\".
      found[r] = ImportFound{system.name(in), application_prefix(in) + "procedures"};
    }
  }
  append_application_sections(out, measured, place, &found);
  out += "</section>\n";
}

}  // namespace

// Puts the page together. The matching section closes the system's part, and the applications
// follow in command-line order, which is also the order of their numbers and ids.
std::string system_html_report(const MeasuredSystem& system) {
  std::string out;
  std::size_t rows = 0;
  for (const SystemApplication& app : system.applications)
    rows += app.measured.procedures.size();
  // Only an estimate to spare repeated copying while the string grows: 2 applications with 100
  // rows reserve 24576 + 32768 + 64000 = 121344 bytes. A longer page still works.
  out.reserve(24576 + system.applications.size() * 16384 + rows * 640);
  // The middle dot is the single byte B7, not an entity as in the heading. The space after it also
  // ends the escape, which would otherwise take in any hex digits that follow.
  const std::string title = "System of " +
                            number_text(static_cast<std::int64_t>(system.applications.size())) +
                            " applications \xB7 size and effort report";
  append_page_start(out, title, kSystemStyle);
  out += "<main>\n";
  heading(out, system);
  summary_section(out, system);
  applications_section(out, system);
  append_links_section(out, system);
  estimate_section(out, system);
  files_section(out, system);
  append_matching_section(out, system);
  for (ApplicationIndex a = 0; a < system.applications.size(); ++a)
    application_part(out, system, a);
  out += "<footer>quantor " QUANTOR_VERSION "</footer>\n</main>\n";
  append_page_end(out);
  return out;
}

}  // namespace quantor
