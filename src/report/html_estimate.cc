/*
 * Turns the effort points of a measured application into HTML, appended piece by piece to one
 * string. A table lists the parts with their weights, a list puts the assumptions into words, and
 * a block of input fields carries the figures for trying other rates. The parts table walks
 * kEstimateParts, whose member pointers pick the count and the weight that belong together. Points
 * become hours and person-days through the same helpers throughout, so the figures in the three
 * pieces agree. Opening and closing the section is left to the caller.
 */
#include "report/html_estimate.h"

#include <cctype>
#include <set>
#include <string_view>

#include "model/estimate.h"
#include "page/html_escape.h"
#include "report/estimate_parts.h"
#include "report/time_estimate.h"
#include "text/json_writer.h"
#include "text/text.h"

namespace quantor {

namespace {

// The heading cell spans the first four columns of the parts table, which leaves the value under
// Points; a column added to that table changes the span. `label` goes in as markup, since callers
// pass entities such as &divide;, so plain text must be escaped before it comes here.
void total_row(std::string& out, const char* key, std::string_view label,
               const std::string& value) {
  out += "<tr data-key=\"";
  out += key;
  out += "\"><th scope=\"row\" colspan=\"4\">";
  out += label;
  out += "</th><td class=\"num\">";
  out += value;
  out += "</td></tr>\n";
}

std::string files_text(std::int64_t files) {
  return grouped_number(files) + (files == 1 ? " file" : " files");
}

void parts_table(std::string& out, const MeasuredApplication& measured, const PagePlace& place) {
  out += "<div class=\"scroll\"><table class=\"estimate\" id=\"" + place.id("estimate-table") +
         "\">\n<caption>Effort points</caption>\n"
         "<thead><tr><th scope=\"col\">What was counted</th><th scope=\"col\" "
         "class=\"num\">Count</th><th scope=\"col\" class=\"num\">Lines</th><th scope=\"col\" "
         "class=\"num\">Weight</th><th scope=\"col\" class=\"num\">Points</th></tr></thead>\n"
         "<tbody>\n";
  for (const EstimatePart& about : kEstimateParts) {
    // Both member pointers come from the same entry, `part` into the breakdown and `weight` into
    // the weights, so a part added to kEstimateParts gets its row here without further code.
    const EffortPart& part = measured.effort_parts.*about.part;
    out += "<tr data-part=\"";
    out += about.key;
    out += "\"><th scope=\"row\">";
    out += about.description;
    out += "</th><td class=\"num\">" + grouped_number(part.count) + "</td><td class=\"num\">";
    // The count of a part without `with_lines` has no separate number of lines, so the cell shows
    // a dash rather than a 0 that would read as a measured figure.
    out += about.with_lines ? grouped_number(part.lines) : std::string("&ndash;");
    out += "</td><td class=\"num\">" + grouped_number(measured.weights.*about.weight);
    out += "</td><td class=\"num\">" + grouped_number(part.points) + "</td></tr>\n";
  }
  out += "</tbody>\n<tfoot>\n";
  const std::int16_t files = measured.file_totals.files;
  total_row(out, "points_before", "Sum: the points before scaling",
            grouped_number(measured.points_before_scaling));
  std::string scaling = "Scaled by the number of files: " + files_text(files) + ", factor " +
                        json_number(files_scaling_factor(files));
  // The limit of 9 files is tested again in assumptions(), and the two must stay alike or the page
  // contradicts itself. By the formula in the text, 20 files give 2 to the power 1.3, about 2.46.
  scaling += files > 9 ? " (files &divide; 10, to the power 1.3)" : " (9 files or fewer: none)";
  total_row(out, "points_after", scaling, grouped_number(measured.points_after_scaling));
  total_row(out, "points_per_hour", "Points per programming hour", "80");
  total_row(out, "programming_hours", "Programming hours: the points after scaling &divide; 80",
            programming_hours(measured.points_after_scaling));
  out += "</tfoot>\n</table></div>\n";
}

// Returns markup, not plain text: the hours come inside a <strong> element, so the result must not
// be escaped again.
std::string hours_and_days(std::int32_t points) {
  return "<strong>" + programming_hours(points) + " hours</strong> (" + person_days_text(points) +
         " person-days)";
}

void assumptions(std::string& out, const MeasuredApplication& measured, const PagePlace& place) {
  out += place.heading() + "What the estimate assumes" + place.heading_end() + "\n<ul class=\"" +
         "assumptions\">\n";
  const EffortPart& lines = measured.effort_parts.lines_not_generated;
  out += "<li>Only the lines of procedures without the generated mark count: " +
         grouped_number(lines.count) + " lines at " + grouped_number(measured.weights.line_weight) +
         " points each. A procedure with the generated mark adds no points for its lines.";
  // Counted from the rows because the generated mark is weighed against measured procedures, while
  // the listed total also holds rows that were not scanned.
  std::int64_t measured_rows = 0;
  for (const ProcedureRecord& row : measured.procedures)
    if (row.procedure_status == kStatusScanned) ++measured_rows;
  // Three cases: measured rows without a single mark get the warning, measured rows with some
  // marks get "3 of 40", and with no measured row neither sentence appears, as nothing could be
  // said about marks.
  if (measured_rows > 0 && measured.procedure_totals.generated == 0) {
    out +=
        " <strong>No measured procedure carries the mark</strong>, so code written by templates "
        "that leave no mark counts as written by hand.";
  } else if (measured_rows > 0) {
    out += " " + grouped_number(measured.procedure_totals.generated) + " of " +
           grouped_number(measured_rows) + " measured procedures carry it.";
  }
  out += "</li>\n";
  const std::int16_t files = measured.file_totals.files;
  if (files > 9) {
    out += "<li>The scaling multiplies the points by " + json_number(files_scaling_factor(files)) +
           " for " + files_text(files) +
           " in the files table: " + grouped_number(measured.points_before_scaling) +
           " points become " + grouped_number(measured.points_after_scaling) + ".</li>\n";
  } else {
    out += "<li>With " + files_text(files) +
           " in the files table (9 or fewer) the points are not scaled.</li>\n";
  }
  out += "<li>Without the scaling the estimate is " +
         hours_and_days(measured.points_before_scaling) + "; with it, as the report gives it, " +
         hours_and_days(measured.points_after_scaling) + ".</li>\n";
  // Distinct labels can fall below the number of rows when a label is declared more than once.
  // With 12 rows and 10 distinct labels this item shows what the estimate would be if 10 files set
  // the factor; without repeats it is left out, since it would restate the item before.
  const std::int16_t labels = distinct_file_labels(measured);
  if (labels < files) {
    out += "<li>Labels repeat among the files rows: " + grouped_number(labels) +
           " of them are distinct. With one file per distinct label the factor is " +
           json_number(files_scaling_factor(labels)) + " and the estimate " +
           hours_and_days(scale_by_files(measured.points_before_scaling, labels)) + ".</li>\n";
  }
  out += "<li>An hour of programming is 80 points and a person-day 8 hours.</li>\n</ul>\n";
}

void field(std::string& out, const PagePlace& place, const char* id, const char* label,
           const char* value, const char* placeholder) {
  out += "<label>";
  out += label;
  out += " <input type=\"number\" min=\"0\" step=\"any\" id=\"" + place.id(id) + "\" value=\"";
  out += value;
  out += "\" data-default=\"";
  out += value;
  out += "\" placeholder=\"";
  out += placeholder;
  out += "\"></label>\n";
}

// The block starts with the `hidden` attribute, so it stays out of sight until a script removes
// it. The three data-points attributes hold the points for the three choices of the select (rows,
// labels, none), so that a script can switch between them without knowing the scaling rule. They
// pass through number_text rather than grouped_number, which keeps them plain to parse.
void adjust_fields(std::string& out, const MeasuredApplication& measured, const PagePlace& place) {
  const std::int16_t labels = distinct_file_labels(measured);
  out += "<div class=\"adjust controls\" hidden data-points-rows=\"" +
         number_text(measured.points_after_scaling) + "\" data-points-labels=\"" +
         number_text(scale_by_files(measured.points_before_scaling, labels)) +
         "\" data-points-none=\"" + number_text(measured.points_before_scaling) + "\">\n";
  out += place.heading() + "Adjust the estimate" + place.heading_end() + "\n";
  out += "<div class=\"fields\">\n";
  // field() writes the value a second time as data-default, which survives what the reader types
  // and gives the restore button something to go back to.
  field(out, place, "points-per-hour", "Points per hour", "80", "80");
  field(out, place, "hours-per-day", "Hours of a person-day", "8", "8");
  field(out, place, "cost-per-hour", "Cost per hour", "", "none");
  out += "<label>Files scaling <select id=\"" + place.id("files-scaling") +
         "\"><option value=\"rows\" selected>by the files rows (" +
         files_text(measured.file_totals.files) +
         ", the report&rsquo;s rule)</option><option value=\"labels\">by the distinct labels (" +
         grouped_number(labels) +
         ")</option><option value=\"none\">none</option></select>"
         "</label>\n<button type=\"button\" data-restore=\"\">Restore the report&rsquo;s "
         "figures</button>\n</div>\n";
  // These spans start with the report's own hours and person-days. Their ids come from place.id(),
  // as do those of the inputs, so that several applications can share one page.
  out += "<dl class=\"summary adjusted\" aria-live=\"polite\">\n";
  append_summary_item(out, "adjusted_hours", "Hours",
                      "<span id=\"" + place.id("adjusted-hours") + "\">" +
                          programming_hours(measured.points_after_scaling) + "</span>");
  append_summary_item(out, "adjusted_days", "Person-days",
                      "<span id=\"" + place.id("adjusted-days") + "\">" +
                          person_days_text(measured.points_after_scaling) + "</span>");
  append_summary_item(out, "adjusted_cost", "Cost",
                      "<span id=\"" + place.id("adjusted-cost") + "\"></span>");
  out += "</dl>\n</div>\n";
}

}  // namespace

// Each label is trimmed and put in upper case before it enters the set, so "Customer " and
// "CUSTOMER" count once. The cast to unsigned char is needed because toupper is undefined for a
// negative char, which a byte above 127 can be.
std::int16_t distinct_file_labels(const MeasuredApplication& measured) {
  std::set<std::string> labels;
  for (const FileRecord& row : measured.files) {
    std::string label(trim(row.file_label));
    for (char& c : label)
      c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    labels.insert(std::move(label));
  }
  // Capped at 32767 before the cast, so that a larger set cannot wrap to a negative number of
  // files.
  return static_cast<std::int16_t>(std::min<std::size_t>(labels.size(), INT16_MAX));
}

// For 1100 points and 8 hours a day: 11000 / 640 = 17 tenths, which reads "1.7". The product is
// taken in 64 bits, since ten times a large `points` would not fit in 32. `hours_per_day` must not
// be 0, as it is part of the divisor.
std::string person_days_text(std::int32_t points, int hours_per_day) {
  // Tenths of a day, in integers so that the text is the same everywhere.
  std::int64_t tenths = std::int64_t{points} * 10 / (std::int64_t{80} * hours_per_day);
  // The sign is kept apart because the whole part can be 0: -500 points give -7 tenths, and -7 /
  // 10 is 0, which would lose the minus of "-0.7".
  std::string sign = tenths < 0 ? "-" : "";
  if (tenths < 0) tenths = -tenths;
  return sign + grouped_number(tenths / 10) + "." + number_text(tenths % 10);
}

void append_estimate_body(std::string& out, const MeasuredApplication& measured,
                          const PagePlace& place) {
  out +=
      "<p class=\"note\">Each line counts what raised the effort points while the sources "
      "were read and the procedures listed: the count, the points of one (a line, for the "
      "embedded-code blocks), and the points. An hour of programming is 80 points.</p>\n";
  parts_table(out, measured, place);
  assumptions(out, measured, place);
  adjust_fields(out, measured, place);
}

}  // namespace quantor
