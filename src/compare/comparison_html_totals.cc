/*
 * Writes two sections of the comparison's page, the totals and the parts of the estimate, and the
 * signed figures that other sections can share. Each table row is built in steps: append_row_start
 * opens it, total_cells or real_cells adds the old, new and delta cells, and the caller closes it,
 * after a per cent cell in the totals. All of it is appended to the caller's string in page order,
 * so the calls must follow the order of the columns and rows.
 */
#include <optional>

#include "compare/comparison_html_parts.h"
#include "compare/per_cent.h"
#include "page/html_page.h"
#include "text/json_writer.h"
#include "text/text.h"

namespace quantor {

namespace {

// The sign comes from the number and not from its text, so the colour and the sign cannot
// disagree. A magnitude of "-6" with sign -1 loses its hyphen and becomes "&minus;6" in the span
// for losses.
std::string signed_markup(std::string magnitude, int sign) {
  if (sign == 0) return "0";
  if (!magnitude.empty() && magnitude[0] == '-') magnitude.erase(0, 1);
  return sign > 0 ? "<span class=\"delta-up\">+" + magnitude + "</span>"
                  : "<span class=\"delta-down\">&minus;" + magnitude + "</span>";
}

// A figure of a fixed table: it sorts by its value (data-value) and shows as
// the page writes it.
void cell(std::string& out, const std::string& value, const std::string& shown) {
  // Both texts go in as they are, so value must be fit for an attribute and shown must be finished
  // markup.
  out += "<td class=\"num\" data-value=\"" + value + "\">" + shown + "</td>";
}

// The order must match the Old, New and Delta columns of the table heads. The row stays open,
// because the totals add a per cent cell and the breakdown does not.
void total_cells(std::string& out, const TotalChange& t) {
  cell(out, number_text(t.old_value), grouped_number(t.old_value));
  cell(out, number_text(t.new_value), grouped_number(t.new_value));
  cell(out, number_text(t.delta), signed_number(t.delta));
}

// Hours or factors: each sorts by its value in full, as the JSON comparison
// writes it, and shows as the report writes reals.
template <typename RealChange>
void real_cells(std::string& out, const RealChange& r) {
  cell(out, json_number(r.old_value), real_text(r.old_value));
  cell(out, json_number(r.new_value), real_text(r.new_value));
  cell(out, json_number(r.delta), signed_real_markup(r.delta));
}

void total_row(std::string& out, const char* key, const char* label, const TotalChange& t) {
  append_row_start(out, key, label);
  total_cells(out, t);
  // The delta and the old value are converted to double so that totals and hours share one rule
  // for the per cent. This cell has no data-value, unlike the three before it.
  out += "<td class=\"num\">" +
         per_cent_markup(static_cast<double>(t.delta), static_cast<double>(t.old_value)) +
         "</td></tr>\n";
}

}  // namespace

// The number is formatted with its own minus sign, which is then stripped, so n is not negated
// here; negating the smallest 64-bit value would overflow.
std::string signed_number(std::int64_t n) {
  return signed_markup(grouped_number(n), n > 0 ? 1 : n < 0 ? -1 : 0);
}

// Negative zero and NaN are neither above nor below 0, so both are shown as "0".
std::string signed_real_markup(double x) {
  return signed_markup(real_text(x), x > 0 ? 1 : x < 0 ? -1 : 0);
}

// A change of 1 in 1000 is 0.1 per cent, which is truncated to 0 and shown as "0%" without a sign
// or colour.
std::string per_cent_markup(double delta, double old_value) {
  std::optional<std::int64_t> share = per_cent_of_old(delta, old_value);
  if (!share) return "&ndash;";
  return signed_number(*share) + "%";
}

// The label is not escaped, so that it can hold entities such as &rsquo;. A text from a document
// would have to be escaped first.
void append_row_start(std::string& out, const char* key, const char* label) {
  out += "<tr data-key=\"";
  out += key;
  out += "\"><th scope=\"row\">";
  out += label;
  out += "</th>";
}

void append_totals_section(std::string& out, const Comparison& c) {
  append_section_start(out, "totals", "Totals");
  out +=
      "<div class=\"scroll\"><table id=\"totals-table\">\n<caption>The totals of both "
      "documents (0 for a run that did not complete), with the change in per cent of OLD"
      "</caption>\n<thead><tr><td></td><th scope=\"col\" class=\"num\">Old</th>"
      "<th scope=\"col\" class=\"num\">New</th><th scope=\"col\" class=\"num\">Delta</th>"
      "<th scope=\"col\" class=\"num\">Per cent</th></tr></thead>\n<tbody>\n";
  // The names and the values are matched by index alone, so c.totals must keep the order of
  // kComparedTotals.
  for (std::size_t i = 0; i < kComparedTotals.size(); ++i)
    total_row(out, kComparedTotals[i].name, kComparedTotals[i].label, c.totals[i]);
  const HoursChange& h = c.programming_hours;
  // The hours are reals and so stand outside the loop over the integer totals.
  append_row_start(out, "programming_hours", "Programming hours");
  real_cells(out, h);
  out += "<td class=\"num\">" + per_cent_markup(h.delta, h.old_value) + "</td></tr>\n";
  total_row(out, "lines_measured_in_both", "Lines measured in both", c.lines_measured_in_both);
  out += "</tbody>\n</table></div>\n";
  out +=
      "<p class=\"note\">The lines measured in both are the lines of the procedures that both "
      "documents measured: the change of the code that can be compared like for like.</p>\n";
  out += "</section>\n";
}

void append_breakdown_section(std::string& out, const Comparison& c) {
  append_section_start(out, "estimate", "How the estimate changed");
  // The section is already open here, so this branch has to close it itself before it returns.
  if (!c.effort_breakdown) {
    out +=
        "<p class=\"note\">The parts of the estimate are not compared: a document does not "
        "hold them (a run that did not complete, or a document older than them).</p>\n"
        "</section>\n";
    return;
  }
  const BreakdownChange& b = *c.effort_breakdown;
  out +=
      "<p class=\"note\">What raised the effort points in each document, part by part; the "
      "hours are the points after the scaling by the number of files divided by 80.</p>\n"
      "<div class=\"scroll\"><table id=\"breakdown-table\">\n<caption>Effort points by part"
      "</caption>\n<thead><tr><th scope=\"col\">What was counted</th><th scope=\"col\" "
      "class=\"num\">Old</th><th scope=\"col\" class=\"num\">New</th><th scope=\"col\" "
      "class=\"num\">Delta</th></tr></thead>\n<tbody>\n";
  // Three arrays run in step: the keys, their labels and the changes. A part added to or moved in
  // one needs the same in the others. The key is passed as a C string, so each entry must view a
  // text that ends with a null character.
  for (std::size_t i = 0; i < kBreakdownParts.size(); ++i) {
    append_row_start(out, kBreakdownParts[i].data(), kEffortPartLabels[i].description);
    total_cells(out, b.parts[i]);
    out += "</tr>\n";
  }
  out += "</tbody>\n<tfoot>\n";
  append_row_start(out, "points_before", "Sum: the points before scaling");
  total_cells(out, b.points_before);
  out += "</tr>\n";
  append_row_start(out, "factor", "The files scaling&rsquo;s factor");
  // The factor is a real and needs real_cells: from 1 to 1.5 it shows +0.5.
  real_cells(out, b.factor);
  out += "</tr>\n";
  append_row_start(out, "points_after", "The points after scaling");
  total_cells(out, b.points_after);
  out += "</tr>\n</tfoot>\n</table></div>\n</section>\n";
}

}  // namespace quantor
