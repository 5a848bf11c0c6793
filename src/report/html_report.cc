#include "report/html_report.h"

#include <map>
#include <string_view>

#include "model/diagnostics.h"
#include "page/html_escape.h"
#include "page/html_page.h"
#include "report/estimate_parts.h"
#include "report/html_size.h"
#include "report/procedure_table.h"
#include "report/time_estimate.h"
#include "text/json_writer.h"
#include "text/text.h"

namespace quantor {

namespace {

void heading(std::string& out, const MeasuredApplication& measured) {
  out += "<header class=\"page\">\n<h1>";
  if (measured.application) {
    append_html_text(out, *measured.application);
  } else {
    out += "No application named";
  }
  out += "</h1>\n<p class=\"meta\">";
  out += measured.modern ? "Windows-era sources (--modern)" : "Classic (DOS-era) sources";
  out += " &middot; measured by quantor " QUANTOR_VERSION "</p>\n</header>\n";
  append_run_banner(out, measured);
}

// Starts a section made from the report; without a report, says so and ends
// the section. Returns whether the report's figures follow.
bool report_section(std::string& out, const PagePlace& place, const char* id, const char* title,
                    bool completed) {
  append_section_start(out, place.id(id), title, place.level);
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
      append_html_text(reasons, trim(skip_white_space(status_text(status))));
      reasons += ": " + grouped_number(count) + "</li>";
    }
    reasons += "</ul></dd>";
  }
  out += "<dl class=\"summary\">\n";
  append_summary_item(out, "procedures", "Procedures listed", grouped_number(t.procedures));
  append_summary_item(out, "measured", "Measured", grouped_number(measured_rows));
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
  append_summary_item(out, "programming_hours", "Programming hours",
                      programming_hours(measured.points_after_scaling));
  out += "</dl>\n</section>\n";
}

void estimate_row(std::string& out, const char* key, std::string_view label,
                  const std::string& value) {
  out += "<tr data-key=\"";
  out += key;
  out += "\"><th scope=\"row\" colspan=\"4\">";
  out += label;
  out += "</th><td class=\"num\">";
  out += value;
  out += "</td></tr>\n";
}

void estimate_section(std::string& out, const MeasuredApplication& measured,
                      const PagePlace& place) {
  if (!report_section(out, place, "estimate", "How the estimate was reached", measured.completed))
    return;
  out +=
      "<p class=\"note\">Each line counts what raised the effort points while the sources "
      "were read and the procedures listed: the count, the points of one (a line, for the "
      "embedded-code blocks), and the points. An hour of programming is 80 points.</p>\n";
  out += "<div class=\"scroll\"><table id=\"" + place.id("estimate-table") +
         "\">\n<caption>Effort points</caption>\n"
         "<thead><tr><th scope=\"col\">What was counted</th><th scope=\"col\" "
         "class=\"num\">Count</th><th scope=\"col\" class=\"num\">Lines</th><th scope=\"col\" "
         "class=\"num\">Weight</th><th scope=\"col\" class=\"num\">Points</th></tr></thead>\n"
         "<tbody>\n";
  for (const EstimatePart& about : kEstimateParts) {
    const EffortPart& part = measured.effort_parts.*about.part;
    out += "<tr data-part=\"";
    out += about.key;
    out += "\"><th scope=\"row\">";
    out += about.description;
    out += "</th><td class=\"num\">" + grouped_number(part.count) + "</td><td class=\"num\">";
    out += about.with_lines ? grouped_number(part.lines) : std::string("&ndash;");
    out += "</td><td class=\"num\">" + grouped_number(measured.weights.*about.weight);
    out += "</td><td class=\"num\">" + grouped_number(part.points) + "</td></tr>\n";
  }
  out += "</tbody>\n<tfoot>\n";
  const std::int16_t files = measured.file_totals.files;
  estimate_row(out, "points_before", "Sum: the points before scaling",
               grouped_number(measured.points_before_scaling));
  std::string scaling = "Scaled by the number of files: " + grouped_number(files) +
                        (files == 1 ? " file" : " files") + ", factor " +
                        json_number(files_scaling_factor(files));
  scaling += files > 9 ? " (files &divide; 10, to the power 1.3)" : " (9 files or fewer: none)";
  estimate_row(out, "points_after", scaling, grouped_number(measured.points_after_scaling));
  estimate_row(out, "points_per_hour", "Points per programming hour", "80");
  estimate_row(out, "programming_hours", "Programming hours: the points after scaling &divide; 80",
               programming_hours(measured.points_after_scaling));
  out += "</tfoot>\n</table></div>\n</section>\n";
}

void files_section(std::string& out, const MeasuredApplication& measured, const PagePlace& place) {
  if (!report_section(out, place, "files", "Files", measured.completed)) return;
  if (measured.files.empty()) {
    out += "<p class=\"note\">No files for this application.</p>\n</section>\n";
    return;
  }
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
  table.foot();
  const FileTotals& t = measured.file_totals;
  table.row();
  table.row_heading("Totals");
  table.text(grouped_number(t.files) + (t.files == 1 ? " file" : " files"));
  for (const FileCountColumn& member : kFileCountColumns)
    table.number(t.*member.count);
  table.end();
  out += "</section>\n";
}

void messages_section(std::string& out, const MeasuredApplication& measured,
                      const PagePlace& place) {
  append_section_start(out, place.id("messages"), "Messages", place.level);
  if (measured.messages.empty()) {
    out += "<p class=\"note\">No messages: every file was found and read.</p>\n";
  } else {
    out += "<ol class=\"messages\">\n";
    for (const std::string& line : measured.messages) {
      out += "<li><code>";
      append_html_text(out, line);
      out += "</code></li>\n";
    }
    out += "</ol>\n";
  }
  out += "</section>\n";
}

void footer(std::string& out, const MeasuredApplication& measured) {
  out += "<footer>quantor " QUANTOR_VERSION " &middot; processing time <span id=\"elapsed\">";
  out += processing_time_text(measured);
  out += "</span></footer>\n";
}

}  // namespace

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

void append_application_sections(std::string& out, const MeasuredApplication& measured,
                                 const PagePlace& place, const ImportsFound* found) {
  summary_section(out, measured, place);
  estimate_section(out, measured, place);
  if (report_section(out, place, "procedures", "Procedures", measured.completed)) {
    append_procedures_section(out, measured, place, found);
    out += "</section>\n";
  }
  if (report_section(out, place, "size", "Where the size is", measured.completed)) {
    append_size_section(out, measured, place);
    out += "</section>\n";
  }
  files_section(out, measured, place);
  messages_section(out, measured, place);
}

std::string processing_time_text(const MeasuredApplication& measured) {
  return std::string(trim(time_picture(measured.elapsed_hundredths)));
}

std::string html_report(const MeasuredApplication& measured) {
  std::string out;
  out.reserve(16384 + measured.procedures.size() * 640);
  // The title's middle dot is the Latin-1 byte, as the title is written as
  // source text.
  std::string title = measured.application ? *measured.application : std::string("quantor");
  append_page_start(out, title + " \xB7 size and effort report");
  out += "<main>\n";
  heading(out, measured);
  append_application_sections(out, measured, PagePlace{});
  footer(out, measured);
  out += "</main>\n";
  append_page_end(out);
  return out;
}

}  // namespace quantor
