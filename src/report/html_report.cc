/*
 * Composes the HTML page for one measured application by appending to a single string, from the
 * page start through the heading, the sections and the footer to the page end. Each section reads
 * the same unchanged MeasuredApplication, and nothing is passed from one to the next except that
 * string. Sections that depend on a finished report go through report_section, which replaces them
 * by a note when `completed` is false; the messages are shown either way, since they tell why. Ids
 * come from a PagePlace so that the sections can be repeated for other applications in a larger
 * page.
 */
#include "report/html_report.h"

#include <algorithm>
#include <map>
#include <string_view>
#include <utility>
#include <vector>

#include "model/diagnostics.h"
#include "page/html_escape.h"
#include "page/html_page.h"
#include "report/html_estimate.h"
#include "report/html_size.h"
#include "report/procedure_table.h"
#include "report/time_estimate.h"
#include "text/json_writer.h"
#include "text/text.h"

namespace quantor {

namespace {

void heading(std::string& out, const MeasuredApplication& measured) {
  out += "<header class=\"page\">\n<h1>";
  // The application name is optional, since a run can end before one is known. It comes from the
  // sources and is therefore escaped, while the fixed texts around it are markup already.
  if (measured.application) {
    append_html_text(out, *measured.application);
  } else {
    out += "No application named";
  }
  out += "</h1>\n<p class=\"meta\">";
  out += measured.modern ? "Windows-era sources (--modern)" : "Classic (DOS-era) sources";
  out += " &middot; measured by quantor " QUANTOR_VERSION "</p>\n</header>\n";
  // The banner follows the header directly, so that a failed run is announced before the reader
  // meets a section without figures.
  append_run_banner(out, measured);
}

// Starts a section made from the report; without a report, says so and ends
// the section. Returns whether the report's figures follow.
bool report_section(std::string& out, const PagePlace& place, const char* id, const char* title,
                    bool completed) {
  append_section_start(out, place.id(id), title, place.level);
  // On true the section is still open, and the caller must append </section> itself on each of its
  // paths; on false it is closed already, and the caller must add nothing more.
  if (completed) return true;
  out += "<p class=\"note\">Not available: the run ended before its report was made.</p>\n";
  out += "</section>\n";
  return false;
}

void summary_section(std::string& out, const MeasuredApplication& measured,
                     const PagePlace& place) {
  if (!report_section(out, place, "summary", "Summary", measured.completed)) return;
  const ProcedureTotals& t = measured.procedure_totals;
  std::int64_t measured_rows = 0;
  // Keyed by status, so rows that were left out for the same reason add up to one line of the
  // detail list. An ordered map keeps that list in the same order from run to run.
  std::map<std::int16_t, std::int64_t> not_measured;  // by status, in status order
  for (const ProcedureRecord& row : measured.procedures) {
    if (row.procedure_status == kStatusScanned) {
      ++measured_rows;
    } else {
      ++not_measured[row.procedure_status];
    }
  }
  std::string reasons;
  if (!not_measured.empty()) {
    reasons = "<dd class=\"detail\"><ul>";
    for (const auto& [status, count] : not_measured) {
      reasons += "<li>";
      // The status text is trimmed on both sides because it stands inside a sentence here, not in
      // a column of the text report.
      append_html_text(reasons, trim(skip_white_space(status_text(status))));
      reasons += ": " + grouped_number(count) + "</li>";
    }
    reasons += "</ul></dd>";
  }
  out += "<dl class=\"summary\">\n";
  append_summary_item(out, "procedures", "Procedures listed", grouped_number(t.procedures));
  append_summary_item(out, "measured", "Measured", grouped_number(measured_rows));
  // `reasons` is already markup and goes under the figure as its detail; it stays empty when all
  // the rows were measured.
  append_summary_item(out, "not_measured", "Not measured",
                      grouped_number(t.procedures - measured_rows), reasons);
  append_summary_item(out, "lines", "Lines", grouped_number(t.line_count));
  append_summary_item(out, "comment_percentage", "Comment share",
                      number_text(comment_percentage(t)) + "%");
  append_summary_item(out, "files", "Files (FILE declarations)",
                      grouped_number(measured.file_totals.files));
  append_summary_item(out, "fields", "Fields of the files",
                      grouped_number(measured.file_totals.field_count));
  append_summary_item(out, "screens", "Screens", grouped_number(t.screens));
  append_summary_item(out, "reports", "Reports", grouped_number(t.reports));
  // Uses the points after scaling, as the last row of the estimate table does, so the summary and
  // that table show the same hours.
  append_summary_item(out, "programming_hours", "Programming hours",
                      programming_hours(measured.points_after_scaling),
                      "<dd class=\"detail\" data-key=\"person_days\">" +
                          person_days_text(measured.points_after_scaling) +
                          " person-days of 8 hours</dd>");
  out += "</dl>\n</section>\n";
}

void estimate_section(std::string& out, const MeasuredApplication& measured,
                      const PagePlace& place) {
  if (!report_section(out, place, "estimate", "How the estimate was reached", measured.completed))
    return;
  append_estimate_body(out, measured, place);
  out += "</section>\n";
}

void files_section(std::string& out, const MeasuredApplication& measured, const PagePlace& place) {
  if (!report_section(out, place, "files", "Files", measured.completed)) return;
  if (measured.files.empty()) {
    out += "<p class=\"note\">No files for this application.</p>\n</section>\n";
    return;
  }
  // The table writes into `out` as its methods are called, so nothing else may be appended before
  // table.end() unless it belongs inside the table. The six count headings must stand in the order
  // of kFileCountColumns, which fills them in both loops below.
  SortableTable table(out, place.id("file-table"), "FILE declarations, by label",
                      {{"Name", false},
                       {"Driver", false},
                       {"Keys"},
                       {"Memos"},
                       {"Fields"},
                       {"Strngs"},
                       {"Others"},
                       {"Groups"}});
  for (const FileRecord& row : measured.files) {
    table.row();
    table.row_heading(trim(row.file_label));
    table.text(trim(row.driver_name));
    for (const FileCountColumn& member : kFileCountColumns)
      table.number(row.*member.count);
  }
  // Rows begun after foot() belong to the footer, so the totals must come after the last file row.
  table.foot();
  const FileTotals& t = measured.file_totals;
  table.row();
  table.row_heading("Totals");
  // The number of files takes the Driver column, which has no total of its own; the count columns
  // then line up with the rows above.
  table.text(grouped_number(t.files) + (t.files == 1 ? " file" : " files"));
  for (const FileCountColumn& member : kFileCountColumns)
    table.number(t.*member.count);
  table.end();
  out += "</section>\n";
}

// A row that was not measured because its module file could not be read:
// any status but the ones that say the procedure has no source of its own.
bool module_not_read(const ProcedureRecord& row) {
  // The test lists the exceptions, so a status that is added later counts as an unread module
  // until it is named here.
  const std::int16_t status = row.procedure_status;
  return status != kStatusScanned && status != kStatusInternalFunction &&
         status != kStatusLabelNotFound && status != kStatusLibrary;
}

// `items` must be finished <li> elements whose source text is already escaped; the title and the
// sentence are likewise appended as they are.
void message_group(std::string& out, const PagePlace& place, const char* title,
                   const char* sentence, const std::string& items) {
  out += place.heading() + title + place.heading_end() + "\n<p class=\"note\">";
  out += sentence;
  out += "</p>\n<ul class=\"message-group\">\n" + items + "</ul>\n";
}

void unread_modules_group(std::string& out, const MeasuredApplication& measured,
                          const PagePlace& place) {
  // Grouping by module number gives one item for a file however many procedures were lost with it.
  // The vectors hold pointers into measured.procedures, which stays unchanged while the page is
  // made.
  std::map<std::int16_t, std::vector<const ProcedureRecord*>> unread;  // by module number
  for (const ProcedureRecord& row : measured.procedures)
    if (module_not_read(row)) unread[row.module_number].push_back(&row);
  if (unread.empty()) return;
  std::string items;
  for (const auto& [number, rows] : unread) {
    const std::string* file = measured.module_file(number);
    items += "<li><code>";
    // A module number without a file name gives a null pointer; the item then shows an empty name
    // but still lists its procedures.
    append_html_text(items, file == nullptr ? std::string_view() : std::string_view(*file));
    items += "</code>: " + grouped_number(static_cast<std::int64_t>(rows.size())) +
             (rows.size() == 1 ? " procedure" : " procedures") + " not measured (";
    for (std::size_t i = 0; i < rows.size(); ++i) {
      if (i > 0) items += ", ";
      append_html_text(items, trim(rows[i]->procedure_name));
    }
    items += ")</li>\n";
  }
  message_group(out, place, "Module files that could not be opened",
                "Their procedures are not measured: their lines, screens and reports are "
                "missing from every figure above.",
                items);
}

void messages_section(std::string& out, const MeasuredApplication& measured,
                      const PagePlace& place) {
  append_section_start(out, place.id("messages"), "Messages", place.level);
  if (measured.messages.empty()) {
    out += "<p class=\"note\">No messages: every file was found and read.</p>\n</section>\n";
    return;
  }
  unread_modules_group(out, measured, place);
  constexpr std::string_view kIncludeNotFound = "include not found = ";
  // A vector with a linear search keeps the order in which the names were met, which a map would
  // lose. The names are views into measured.messages, so they are valid as long as that list is.
  // Three lines for the same name become one entry with a count of 3, shown as "met 3 times".
  std::vector<std::pair<std::string_view, std::int64_t>> includes;  // in the order first met
  std::string others;
  for (const std::string& line : measured.messages) {
    std::string_view text = line;
    // The prefix must match the wording of the message exactly, the blank after the equals sign
    // included; with another wording the lines would fall through to the other messages.
    if (text.starts_with(kIncludeNotFound)) {
      std::string_view name = trim(text.substr(kIncludeNotFound.size()));
      auto it = std::find_if(includes.begin(), includes.end(),
                             [&](const auto& entry) { return entry.first == name; });
      if (it == includes.end()) {
        includes.emplace_back(name, 1);
      } else {
        ++it->second;
      }
      continue;
    }
    others += "<li><code>";
    append_html_text(others, line);
    others += "</code></li>\n";
  }
  if (!includes.empty()) {
    std::string items;
    for (const auto& [name, times] : includes) {
      items += "<li><code>";
      append_html_text(items, name);
      items += "</code>";
      if (times > 1) items += " &middot; met " + grouped_number(times) + " times";
      items += "</li>\n";
    }
    message_group(out, place, "Include files not found",
                  "Library and template headers that were not found: their lines are not "
                  "counted.",
                  items);
  }
  if (!others.empty()) {
    message_group(out, place, "Other messages",
                  "Every other message of the run, such as a file that could not be read or a "
                  "fatal stop.",
                  others);
  }
  // The full list repeats the lines that were grouped above, because grouping drops their order
  // and their repeats, which a reader may need to follow the run.
  out += "<details class=\"all-messages\"><summary>Every message line of the run, in order (" +
         grouped_number(static_cast<std::int64_t>(measured.messages.size())) +
         ")</summary>\n<ol class=\"messages\">\n";
  for (const std::string& line : measured.messages) {
    out += "<li><code>";
    append_html_text(out, line);
    out += "</code></li>\n";
  }
  out += "</ol>\n</details>\n</section>\n";
}

// The id "elapsed" is fixed, not made by place.id(), so a page can hold one such footer;
// append_application_sections leaves it out for that reason.
void footer(std::string& out, const MeasuredApplication& measured) {
  out += "<footer>quantor " QUANTOR_VERSION " &middot; processing time <span id=\"elapsed\">";
  out += processing_time_text(measured);
  out += "</span></footer>\n";
}

}  // namespace

// Tells apart two kinds of failure: a run that did not complete, and a completed run with a
// nonzero exit status, which is reported as a main file not found. A completed run with status 0
// appends nothing. Both branches open a <code> element for the message and close it after the
// message is added, even if there was none.
void append_run_banner(std::string& out, const MeasuredApplication& measured) {
  // What did not go as it should, first and in words.
  const std::vector<std::string>& messages = measured.messages;
  if (!measured.completed) {
    out += "<div class=\"banner\" role=\"alert\"><strong>&#9888; Not completed:</strong> ";
    if (measured.fatal_message) {
      out +=
          "the run stopped at a fatal error, so the report was not made. The messages below "
          "show how far it came. <code>";
      append_html_text(out, *measured.fatal_message);
    } else {
      out += "the application was not measured. <code>";
      // Without a fatal message the last line is shown, as the nearest to the point where the run
      // ended; the main-file case below takes the first line instead. Both check for an empty
      // list, since front() and back() are undefined on one.
      if (!messages.empty()) append_html_text(out, messages.back());
    }
    out += "</code></div>\n";
  } else if (measured.exit_status != 0) {
    out +=
        "<div class=\"banner\" role=\"alert\"><strong>&#9888; Main file not found:</strong> "
        "the main program file could not be opened, so nothing of the application was "
        "measured. <code>";
    if (!messages.empty()) append_html_text(out, messages.front());
    out += "</code></div>\n";
  }
}

// The order of the calls is the order on the page. The size and procedures sections are opened and
// closed here because their functions append the body alone, whereas the other functions close
// their own section. `found` concerns the procedures section and may be null.
void append_application_sections(std::string& out, const MeasuredApplication& measured,
                                 const PagePlace& place, const ImportsFound* found) {
  summary_section(out, measured, place);
  estimate_section(out, measured, place);
  if (report_section(out, place, "size", "Where the size is", measured.completed)) {
    append_size_section(out, measured, place);
    out += "</section>\n";
  }
  if (report_section(out, place, "procedures", "Procedures", measured.completed)) {
    append_procedures_section(out, measured, place, found);
    out += "</section>\n";
  }
  files_section(out, measured, place);
  messages_section(out, measured, place);
}

std::string processing_time_text(const MeasuredApplication& measured) {
  // trim gives a view, so the text is copied into a string of its own that can outlive the picture
  // it was cut from.
  return std::string(trim(time_picture(measured.elapsed_hundredths)));
}

std::string html_report(const MeasuredApplication& measured) {
  std::string out;
  // An estimate to spare repeated growth, not a limit: 1000 procedures reserve 16384 + 640000 =
  // 656384 bytes, and a longer page still grows.
  out.reserve(16384 + measured.procedures.size() * 640);
  // The title's middle dot is the Latin-1 byte, as the title is written as
  // source text.
  std::string title = measured.application ? *measured.application : std::string("quantor");
  // The blank after \xB7 also ends the escape; a hexadecimal digit directly behind it would be
  // read as part of the number.
  append_page_start(out, title + " \xB7 size and effort report");
  out += "<main>\n";
  heading(out, measured);
  // A default PagePlace serves a page with a single application. `found` stays null, so no row
  // links to another application.
  append_application_sections(out, measured, PagePlace{});
  footer(out, measured);
  out += "</main>\n";
  append_page_end(out);
  return out;
}

}  // namespace quantor
