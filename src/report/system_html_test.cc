// The page of a system: its element ids unique and every in-page link with a
// target, hostile names written as text, one arrow per link, the estimate's
// sum, the status cell of an import found elsewhere, and each application's
// sections the same as its own page's.
#include "report/system_html.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "measurement_fixture.h"
#include "model/system_resolution.h"
#include "report/html_report.h"

namespace quantor {
namespace {

struct Row {
  std::string name;
  std::string module_file;
  std::int16_t status = kStatusLibrary;
  std::int32_t lines = 0;  // of a measured row
};

struct File {
  std::string label;
  std::string driver;
  std::int32_t keys = 0;
  bool external = false;
};

// A completed Windows-era measurement of `name` with `rows` (in report
// order) and `files`; `points` before the scaling.
MeasuredApplication application(const std::string& name, const std::vector<Row>& rows,
                                const std::vector<File>& files, std::int32_t points) {
  MeasuredApplication measured;
  measured.modern = true;
  measured.completed = true;
  measured.main_file_opened = true;
  measured.application = name + ".CLW";
  measured.application_name = name;
  measured.weights.procedure_weight = 7;
  for (const Row& row : rows) {
    ProcedureRecord record;
    record.procedure_name = row.name;
    record.procedure_status = row.status;
    record.kind = row.name == " Main" ? RowKind::kMain : RowKind::kProcedure;
    record.figures.line_count = row.lines;
    for (char* mark :
         {&record.figures.screen_mark, &record.figures.report_mark, &record.figures.generated_mark})
      *mark = 'N';
    ModuleFigures& module = testing::module_of(measured, row.module_file);
    record.module_number = module.module_number;
    ++module.procedures;
    if (row.status == kStatusScanned) module.counters.line_count += row.lines;
    measured.procedure_totals.line_count += row.status == kStatusScanned ? row.lines : 0;
    measured.procedures.push_back(record);
  }
  measured.procedure_totals.procedures = static_cast<std::int16_t>(rows.size());
  for (const File& file : files) {
    FileRecord record;
    record.file_label = file.label;
    record.driver_name = file.driver;
    record.key_count = file.keys;
    record.external = file.external;
    measured.files.push_back(record);
  }
  measured.file_totals.files = static_cast<std::int16_t>(files.size());
  measured.points_before_scaling = points;
  measured.points_after_scaling = points;
  measured.programming_hours = points / 80.0;
  return measured;
}

// The hostile names of the report page's tests, as application, DLL,
// procedure, module and FILE names: a program that imports from two of them
// (one procedure found nowhere) and names a DLL outside the system; two DLLs
// that define the same name, one of which uses the other; and an
// application whose run stopped at a fatal error.
MeasuredSystem hostile_system() {
  std::vector<MeasuredApplication> applications;
  applications.push_back(application("SHOP",
                                     {{" Main", "SHOP.CLW", kStatusScanned, 4},
                                      {"&amp;", "Q\"'x.dll"},
                                      {"GONE", "A&B<C>.DLL"},
                                      {"UPD<1>", "A&B<C>.DLL"},
                                      {"ZIP", "</script><script>alert(1)</script>.DLL"}},
                                     {{"X<Y>", "</style>", 1, true}}, 40));
  applications.push_back(application("A&B<C>",
                                     {{" Main", "A&B<C>.CLW", kStatusScanned, 1},
                                      {"<!--", "A&B<C>1.CLW", kStatusScanned, 12},
                                      {"UPD<1>", "A&B<C>1.CLW", kStatusScanned, 30}},
                                     {{"X<Y>", "</style>", 2, false}}, 300));
  applications.push_back(application("Q\"'X",
                                     {{" Main", "Q\"'X.CLW", kStatusScanned, 2},
                                      {"&amp;", "Q\"'X1.CLW", kStatusScanned, 8},
                                      {"<!--", "Q\"'X1.CLW", kStatusScanned, 3},
                                      {"UPD<1>", "A&B<C>.DLL"}},
                                     {}, 90));
  MeasuredApplication stopped;
  stopped.modern = true;
  stopped.application = "</script><script>alert(1)</script>.CLW";
  stopped.application_name = "</SCRIPT><SCRIPT>ALERT(1)</SCRIPT>";
  stopped.exit_status = 6;
  stopped.fatal_message = "unexpected error </script><script>alert(1)</script>";
  stopped.messages = {*stopped.fatal_message, "Fatal error"};
  applications.push_back(stopped);
  return resolve_system(std::move(applications), true);
}

std::size_t occurrences(const std::string& text, const std::string& part) {
  std::size_t n = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
    ++n;
  return n;
}

// The values of every match of `pattern`'s first group, in order.
std::vector<std::string> captures(const std::string& text, const std::string& pattern) {
  std::vector<std::string> values;
  const std::regex re(pattern);
  for (auto it = std::sregex_iterator(text.begin(), text.end(), re); it != std::sregex_iterator();
       ++it)
    values.push_back((*it)[1]);
  return values;
}

// The text from `start` up to the first `end` after it.
std::string between(const std::string& text, const std::string& start, const std::string& end) {
  std::size_t from = text.find(start);
  if (from == std::string::npos) return "";
  std::size_t to = text.find(end, from);
  return text.substr(from, to == std::string::npos ? std::string::npos : to - from);
}

TEST(SystemPage, IdsAreUniqueAndEveryInPageLinkHasItsTarget) {
  const MeasuredSystem system = hostile_system();
  const std::string page = system_html_report(system);
  std::vector<std::string> ids = captures(page, " id=\"([^\"]*)\"");
  std::set<std::string> unique(ids.begin(), ids.end());
  EXPECT_EQ(unique.size(), ids.size());
  std::map<std::string, int> seen;
  for (const std::string& id : ids)
    EXPECT_EQ(++seen[id], 1) << id;
  std::vector<std::string> links = captures(page, "href=\"([^\"]*)\"");
  EXPECT_GT(links.size(), 10u);
  for (const std::string& link : links) {
    ASSERT_EQ(link.rfind('#', 0), 0u) << link;
    EXPECT_EQ(unique.count(link.substr(1)), 1u) << link;
  }
  // What names an element by its id: a section its heading, a filter its table.
  for (const char* attribute : {"aria-labelledby", "data-filter"}) {
    for (const std::string& target : captures(page, std::string(attribute) + "=\"([^\"]*)\""))
      EXPECT_EQ(unique.count(target), 1u) << attribute << "=" << target;
  }
  // Every application's tables and what the script finds by id are its own.
  for (ApplicationIndex a = 0; a < system.applications.size(); ++a) {
    const std::string prefix = "a" + std::to_string(a + 1) + "-";
    EXPECT_EQ(unique.count(prefix.substr(0, prefix.size() - 1)), 1u);
    for (const char* id :
         {"summary", "estimate", "procedures", "size", "files", "messages", "elapsed"})
      EXPECT_EQ(unique.count(prefix + id), 1u) << prefix << id;
    if (system.applications[a].measured.completed) {
      EXPECT_EQ(occurrences(page, "data-filter=\"" + prefix + "procedure-table\""), 1u) << prefix;
    }
  }
  EXPECT_EQ(unique.count("elapsed"), 0u);
}

TEST(SystemPage, HostileNamesStandAsText) {
  const std::string page = system_html_report(hostile_system());
  // The page's own script and style elements, once each, and no comment.
  EXPECT_EQ(occurrences(page, "<script"), 1u);
  EXPECT_EQ(occurrences(page, "</script>"), 1u);
  EXPECT_EQ(occurrences(page, "</style>"), 1u);
  EXPECT_EQ(occurrences(page, "<!--"), 0u);
  for (const char* raw : {"A&B<C>", "Q\"'X", "UPD<1>", "X<Y>"})
    EXPECT_EQ(page.find(raw), std::string::npos) << raw;
  for (const char* escaped :
       {"<h2 id=\"a2-title\">A&amp;B&lt;C&gt;</h2>", "<h2 id=\"a3-title\">Q&quot;&#39;X</h2>",
        "&lt;/SCRIPT&gt;&lt;SCRIPT&gt;ALERT(1)&lt;/SCRIPT&gt;",
        "<td>&lt;/script&gt;&lt;script&gt;alert(1)&lt;/script&gt;.DLL</td>",
        "<th scope=\"row\">&amp;amp;</th>", "<th scope=\"row\">&lt;!--</th>",
        "<th scope=\"row\">X&lt;Y&gt;</th>", "<td>&lt;/style&gt;</td>",
        "SHOP: GONE declared from A&amp;B&lt;C&gt;.DLL, found in no application"})
    EXPECT_NE(page.find(escaped), std::string::npos) << escaped;
}

TEST(SystemPage, TheLinksPictureHasOneArrowPerLinkWithItsNumber) {
  const MeasuredSystem system = hostile_system();
  ASSERT_EQ(system.links.size(), 3u);  // SHOP uses A&B<C> and Q"'X; Q"'X uses A&B<C>
  const std::string page = system_html_report(system);
  const std::string svg = between(page, "<svg class=\"links\"", "</svg>");
  ASSERT_NE(svg.find("<title>"), std::string::npos);
  EXPECT_EQ(occurrences(svg, "<g class=\"box\">"), system.applications.size());
  EXPECT_EQ(occurrences(svg, "<g class=\"arrow\""), system.links.size());
  const std::string table = between(page, "id=\"system-link-table\"", "</table>");
  for (const SystemLink& link : system.links) {
    const std::string from = "a" + std::to_string(link.from + 1);
    const std::string to = "a" + std::to_string(link.to + 1);
    const std::string n = std::to_string(link.procedures);
    EXPECT_EQ(occurrences(svg, "data-from=\"" + from + "\" data-to=\"" + to +
                                   "\" data-procedures=\"" + n + "\""),
              1u)
        << from << to;
    EXPECT_NE(table.find("<a href=\"#" + from + "\">"), std::string::npos);
    EXPECT_NE(table.find("<td><a href=\"#" + to + "\">"), std::string::npos);
  }
  // Each arrow's label is its number of procedures.
  EXPECT_EQ(captures(svg, ">([0-9]+)</text></g>").size(), system.links.size());
}

TEST(SystemPage, TheEstimatesSumIsTheSystemsPointsAndImportsLinkToWhereTheyWereFound) {
  const MeasuredSystem system = hostile_system();
  const std::string page = system_html_report(system);
  const std::string table = between(page, "id=\"system-estimate-table\"", "</table>");
  const std::string body = between(table, "<tbody>", "</tbody>");
  std::int64_t sum = 0;
  std::size_t rows = 0;
  for (const std::string& row : captures(body, "(<tr[^\\n]*</tr>)")) {
    std::vector<std::string> values = captures(row, "data-value=\"(-?[0-9]+)\"");
    ASSERT_FALSE(values.empty()) << row;
    sum += std::stoll(values.back());
    ++rows;
  }
  EXPECT_EQ(rows, system.applications.size());
  EXPECT_EQ(sum, system.totals.effort_points);
  EXPECT_EQ(sum, 40 - 14 + 300 + 90 - 7);  // the imports found take 7 points each
  EXPECT_NE(table.find("<tr data-key=\"effort_points\"><th scope=\"row\" colspan=\"7\">Sum: "
                       "the system&rsquo;s points</th><td class=\"num\" data-value=\"" +
                       std::to_string(sum) + "\">"),
            std::string::npos);
  EXPECT_EQ(occurrences(page,
                        "An include file that several applications read counts in each "
                        "of them."),
            1u);

  const std::string shop = between(page, "id=\"a1-procedure-table\"", "</table>");
  EXPECT_NE(shop.find("<td class=\"status\" colspan=\"10\">Lib or DLL - not processed &middot; "
                      "found in <a href=\"#a2-procedures\">A&amp;B&lt;C&gt;</a></td>"),
            std::string::npos)
      << shop;
  EXPECT_NE(shop.find("found in <a href=\"#a3-procedures\">Q&quot;&#39;X</a>"), std::string::npos);
  EXPECT_EQ(occurrences(shop, "found in"), 2u);  // GONE and ZIP were found in none
}

// An application's sections with its prefix taken out of the ids and its
// headings one level up.
std::string as_own_page(std::string part, const std::string& prefix) {
  for (const char* attribute : {" id=\"", "aria-labelledby=\"", "data-filter=\""})
    part = std::regex_replace(part, std::regex(std::string(attribute) + prefix),
                              std::string(attribute));
  for (int level = 3; level <= 4; ++level) {
    const std::string from = std::to_string(level), to = std::to_string(level - 1);
    part = std::regex_replace(part, std::regex("<(/?)h" + from), "<$1h" + to);
  }
  return part;
}

TEST(SystemPage, EachApplicationsSectionsAreThoseOfItsOwnPage) {
  const MeasuredSystem system = hostile_system();
  const std::string page = system_html_report(system);
  for (ApplicationIndex a : {ApplicationIndex{1}, ApplicationIndex{3}}) {  // no import found
    const std::string own = html_report(system.applications[a].measured);
    const std::string sections = between(own, "<section id=\"summary\"", "<footer>");
    const std::string prefix = "a" + std::to_string(a + 1) + "-";
    const std::string part =
        between(page, "<section id=\"" + prefix + "summary\"",
                a + 1 < system.applications.size() ? "</section>\n<section class=\"application\""
                                                   : "</section>\n<footer>");
    ASSERT_FALSE(sections.empty());
    EXPECT_EQ(as_own_page(part, prefix), sections) << prefix;
  }
}

}  // namespace
}  // namespace quantor
