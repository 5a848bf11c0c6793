// The building blocks of a self-contained HTML page: its frame, with the
// page's style and script put into it, numbers as the page shows them, and
// tables whose columns the script sorts. Every text from the sources that
// goes into a block is escaped by append_html_text(); texts marked "markup"
// are the program's own and are written as they are.
#ifndef QUANTOR_PAGE_HTML_PAGE_H_
#define QUANTOR_PAGE_HTML_PAGE_H_

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quantor {

// Where the sections of one measurement are written: alone on their page, or
// as one of several parts of a larger page. A part's element ids, the
// in-page links to them and what the script finds by id carry its prefix,
// so that they stay unique on the page; its sections' headings stand at its
// level and their parts' headings one below.
struct PagePlace {
  std::string id_prefix;  // "" alone, "a2-" for the second application of a system
  int level = 2;

  std::string id(std::string_view name) const { return id_prefix + std::string(name); }
  // The opening tag of a heading `below` levels under the sections', as "<h3>".
  std::string heading(int below = 1) const;
  std::string heading_end(int below = 1) const;
};

// Appends everything from "<!DOCTYPE html>" to the opening "<body>": the
// language, the character set, the viewport, the title (`title`, source text)
// and the page's style, followed in the same element by `more_style` (the
// rules of one kind of page, markup).
void append_page_start(std::string& out, std::string_view title, std::string_view more_style = {});

// Appends the page's script, followed in the same element by `more_script`
// (the controls of one kind of page, markup), and closes the body and the
// document, ending with a line end.
void append_page_end(std::string& out, std::string_view more_script = {});

// Opens <section id="ID"> with its <h2 id="ID-title"> heading (`title`,
// markup), or a heading of `level` (a section within a larger part of the
// page); the caller closes the section.
void append_section_start(std::string& out, std::string_view id, std::string_view title,
                          int level = 2);

// Appends one card of a summary's <dl>: `label` (markup) over `value`
// (markup) in a <dd> whose data-key is `key`, and `detail` (markup) after it.
void append_summary_item(std::string& out, std::string_view key, std::string_view label,
                         std::string_view value, std::string_view detail = {});

// A field that narrows the rows of the table `table_id` to those whose
// filtered columns (or first cell) hold what is typed, and adds to the
// table's foot the totals of the rows shown (the script shows it; without
// script it stays hidden).
void append_table_filter(std::string& out, std::string_view table_id, std::string_view label);

struct TableColumn {
  std::string heading;    // markup
  bool numeric = true;    // right-aligned, sorted by value
  bool filtered = false;  // the table's filter looks for its text (else in the first column)
  bool summed = true;     // a filtered table's foot adds it up over the rows shown
  bool bars = false;      // its cells carry bars (SortableTable::number_with_bar)
};

// A table whose column headings are buttons that sort the body's rows (a
// second click reverses), written row by row into `out`. Rows marked as not
// measured sort after the others either way. The rows of the foot (totals)
// are never sorted or filtered.
class SortableTable {
 public:
  // Writes the opening of the table and its head, inside a box that scrolls
  // sideways when the table is wider than the page.
  SortableTable(std::string& out, std::string_view id, std::string_view caption,
                const std::vector<TableColumn>& columns);

  // Begins a row of the body, or of the foot after foot().
  void row(bool measured = true);
  // Begins a row of the body of the class `css_class` (markup).
  void row_of_class(std::string_view css_class);
  // A header cell of the row (its name), source text.
  void row_heading(std::string_view text);
  void row_heading_markup(std::string_view markup);  // the program's own, such as a link
  void text(std::string_view text);                  // source text
  void markup(std::string_view markup);              // a text cell of the program's own markup
  void number(std::int64_t value);
  // A number with a bar whose length is its share of `largest`.
  void number_with_bar(std::int64_t value, std::int64_t largest);
  // A number cell that shows `shown` and sorts by `value` (both markup).
  void figure(std::string_view value, std::string_view shown);
  // One cell across `columns` columns, source text.
  void spanning(std::string_view text, int columns);
  void spanning_markup(std::string_view markup, int columns);
  // Ends the body: the rows that follow are the foot's.
  void foot();
  // Closes the table and its box.
  void end();

 private:
  void close_row();

  std::string& out_;
  bool in_row_ = false;
  bool in_foot_ = false;
};

}  // namespace quantor

#endif  // QUANTOR_PAGE_HTML_PAGE_H_
