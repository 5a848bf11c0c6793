/*
 * Builds a page front to back by appending to a string that the caller owns. The free functions
 * write the frame, section openings, summary cards and filter fields. SortableTable keeps a
 * reference to that string, which must therefore outlive it, and remembers only whether a row is
 * open and whether the foot has begun. Its calls follow the page's order: the constructor, then
 * row() or row_of_class() before that row's cells, foot() if there are totals, and last end(),
 * which no destructor calls.
 */
#include "page/html_page.h"

#include <algorithm>

#include "page/html_escape.h"
#include "page/page_assets.h"
#include "text/text.h"

namespace quantor {

// With level 3, heading(1) gives "<h4>". The sum is written as it is, so level + below must stay
// within 1 to 6, the heading levels HTML has.
std::string PagePlace::heading(int below) const {
  std::string tag = "<h";
  tag += number_text(level + below);
  tag += '>';
  return tag;
}

// Needs the same `below` as the heading() it closes, or the tags do not match.
std::string PagePlace::heading_end(int below) const {
  std::string tag = "</h";
  tag += number_text(level + below);
  tag += '>';
  return tag;
}

void append_page_start(std::string& out, std::string_view title, std::string_view more_style) {
  out += "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n";
  out += "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n";
  out += "<title>";
  append_html_text(out, title);
  out += "</title>\n";
  // The page is first drawn once its script is parsed: a long table is then
  // laid out once, not again and again as its rows arrive.
  out += "<link rel=\"expect\" href=\"#page-script\" blocking=\"render\">\n<style>\n";
  // more_style comes second so that its rules win over the page's own at equal specificity.
  out += kPageStyle;
  out += more_style;
  out += "</style>\n</head>\n<body>\n";
}

void append_page_end(std::string& out, std::string_view more_script) {
  // This id is the target of the rel="expect" link that append_page_start() writes; the two must
  // change together.
  out += "<script id=\"page-script\">\n";
  out += kPageScript;
  out += more_script;
  out += "</script>\n</body>\n</html>\n";
}

// The id "files" gives a section "files" labelled by its heading "files-title". Both id and title
// go in unescaped.
void append_section_start(std::string& out, std::string_view id, std::string_view title,
                          int level) {
  const std::string digit = number_text(level);
  out += "<section id=\"";
  out += id;
  out += "\" aria-labelledby=\"";
  out += id;
  out += "-title\">\n<h";
  out += digit;
  out += " id=\"";
  out += id;
  out += "-title\">";
  out += title;
  out += "</h";
  out += digit;
  out += ">\n";
}

void append_summary_item(std::string& out, std::string_view key, std::string_view label,
                         std::string_view value, std::string_view detail) {
  out += "<div><dt>";
  out += label;
  out += "</dt><dd data-key=\"";
  out += key;
  out += "\">";
  out += value;
  out += "</dd>";
  out += detail;
  out += "</div>\n";
}

// table_id must equal the id given to the SortableTable constructor, including any prefix from
// PagePlace::id().
void append_table_filter(std::string& out, std::string_view table_id, std::string_view label) {
  out += "<div class=\"controls\" hidden><label>";
  out += label;
  out += " <input type=\"search\" autocomplete=\"off\" spellcheck=\"false\" data-filter=\"";
  out += table_id;
  out += "\"></label> <span class=\"shown\" aria-live=\"polite\"></span></div>\n";
}

SortableTable::SortableTable(std::string& out, std::string_view id, std::string_view caption,
                             const std::vector<TableColumn>& columns)
    : out_(out) {
  // One column with bars is enough to give the whole table the "bars" class.
  const bool bars =
      std::any_of(columns.begin(), columns.end(), [](const TableColumn& c) { return c.bars; });
  out_ += "<div class=\"scroll\"><table class=\"sortable";
  if (bars) out_ += " bars";
  out_ += "\" id=\"";
  out_ += id;
  out_ += "\">\n<caption>";
  out_ += caption;
  out_ += "</caption>\n<thead><tr>";
  for (const TableColumn& column : columns) {
    out_ += column.numeric ? "<th scope=\"col\" class=\"num\" data-type=\"number\""
                           : "<th scope=\"col\" data-type=\"text\"";
    // Only departures from the defaults are marked: a column that is filtered, and one that is not
    // summed.
    if (column.filtered) out_ += " data-filtered=\"\"";
    if (!column.summed) out_ += " data-unsummed=\"\"";
    out_ += '>';
    out_ += "<button type=\"button\">";
    out_ += column.heading;
    out_ += "</button></th>";
  }
  out_ += "</tr></thead>\n<tbody>\n";
}

// Does nothing when no row is open, so row(), foot() and end() can call it without checking, and
// callers never close a row themselves.
void SortableTable::close_row() {
  if (in_row_) out_ += "</tr>\n";
  in_row_ = false;
}

void SortableTable::row(bool measured) {
  close_row();
  out_ += measured ? "<tr>" : "<tr class=\"unmeasured\" data-unmeasured=\"\">";
  in_row_ = true;
}

void SortableTable::row_of_class(std::string_view css_class) {
  close_row();
  out_ += "<tr class=\"";
  out_ += css_class;
  out_ += "\">";
  in_row_ = true;
}

void SortableTable::row_heading(std::string_view text) {
  out_ += "<th scope=\"row\">";
  append_html_text(out_, text);
  out_ += "</th>";
}

void SortableTable::row_heading_markup(std::string_view markup) {
  out_ += "<th scope=\"row\">";
  out_ += markup;
  out_ += "</th>";
}

void SortableTable::text(std::string_view text) {
  out_ += "<td>";
  append_html_text(out_, text);
  out_ += "</td>";
}

void SortableTable::markup(std::string_view markup) {
  out_ += "<td>";
  out_ += markup;
  out_ += "</td>";
}

// data-value carries the plain digits for sorting, while the cell's text is the grouped form for
// reading.
void SortableTable::number(std::int64_t value) {
  out_ += "<td class=\"num\" data-value=\"";
  out_ += number_text(value);
  out_ += "\">";
  out_ += grouped_number(value);
  out_ += "</td>";
}

void SortableTable::figure(std::string_view value, std::string_view shown) {
  out_ += "<td class=\"num\" data-value=\"";
  out_ += value;
  out_ += "\">";
  out_ += shown;
  out_ += "</td>";
}

void SortableTable::number_with_bar(std::int64_t value, std::int64_t largest) {
  // The bar's length in tenths of a percent, computed in integers so that
  // the page is the same on every machine.
  std::int64_t tenths = largest > 0 && value > 0 ? value * 1000 / largest : 0;
  out_ += "<td class=\"num bar\" data-value=\"";
  out_ += number_text(value);
  out_ += "\" style=\"--bar:";
  // A value of 2 with a largest of 3 gives 2000 / 3 = 666 tenths, written "66.6"; the division
  // cuts off and does not round. A zero or negative value or largest gives "0.0".
  out_ += number_text(tenths / 10) + "." + number_text(tenths % 10);
  out_ += "%\">";
  out_ += grouped_number(value);
  out_ += "</td>";
}

// `columns` counts only the columns this cell covers, not those of cells already written in the
// row, such as its heading.
void SortableTable::spanning(std::string_view text, int columns) {
  out_ += "<td class=\"status\" colspan=\"" + number_text(columns) + "\">";
  append_html_text(out_, text);
  out_ += "</td>";
}

void SortableTable::spanning_markup(std::string_view markup, int columns) {
  out_ += "<td class=\"status\" colspan=\"" + number_text(columns) + "\">";
  out_ += markup;
  out_ += "</td>";
}

// The last body row must be closed before </tbody>. Setting in_foot_ tells end() which element is
// still open.
void SortableTable::foot() {
  close_row();
  out_ += "</tbody>\n<tfoot>\n";
  in_foot_ = true;
}

// Closes whichever of tbody and tfoot is open, then the table and the scrolling box that the
// constructor opened around it.
void SortableTable::end() {
  close_row();
  out_ += in_foot_ ? "</tfoot>\n" : "</tbody>\n";
  out_ += "</table></div>\n";
}

}  // namespace quantor
