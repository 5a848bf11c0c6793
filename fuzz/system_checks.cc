/*
 * Holds a measurement of several applications together against measurements of each one alone. The
 * members are first run one by one, as text and as JSON, and these runs are the reference for two
 * runs of the whole system. The text run is consumed from the front, section by section, and the
 * import count read from its report is handed to the document check, so the text has to be checked
 * first. A mismatch goes to broken(), which ends the fuzzer, so the code after such a call relies
 * on the condition having held.
 */
#include "system_checks.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "model/estimate.h"
#include "system_input.h"
#include "text/text.h"

namespace quantor::fuzzing {

namespace {

using nlohmann::json;

constexpr std::int64_t kLibraryStatus = 99;

// What each application's own run in its folder writes, as text and as a
// JSON document.
struct OwnRuns {
  // Both vectors keep the order of system.members, so one index picks the same application here,
  // in the system's text and in its document.
  std::vector<Outcome> text;
  std::vector<Outcome> document;
  // Starts at 0, so a negative status would not lower it.
  int highest_status = 0;
};

OwnRuns own_runs(const SystemInput& system, const RunOptions& options) {
  OwnRuns runs;
  for (const SystemMember& member : system.members) {
    std::vector<std::string> words;
    if (system.modern) words.emplace_back("--modern");
    // The name goes in without its folder, because member.files are named from that folder.
    words.push_back(member.name);
    runs.text.push_back(run_on(words, member.files, options));
    words.emplace_back("--json");
    runs.document.push_back(run_on(words, member.files, options));
    if (runs.document.back().status != runs.text.back().status) {
      broken("an application's document has another exit status than its text",
             runs.document.back());
    }
    // The text status is enough here: the check above has shown that the document run ended with
    // the same one.
    runs.highest_status = std::max(runs.highest_status, runs.text.back().status);
  }
  return runs;
}

// Whether `section` is `own` but for the processing time (the 8 characters
// after the last "  Processing time = ", which only the report's line holds
// after it).
bool same_but_time(std::string_view section, std::string_view own) {
  constexpr std::string_view kTime = "  Processing time = ";
  // Equal lengths come first, so that the offsets found in `own` are valid in `section` too. A
  // time written wider than in the other run therefore counts as a difference.
  if (section.size() != own.size()) return false;
  std::size_t at = own.rfind(kTime);
  // Without a complete 8-character time there is nothing to leave out, and the two must match
  // exactly. This also keeps `after` within the string, as substr throws beyond the end.
  if (at == std::string_view::npos || at + kTime.size() + 8 > own.size()) return section == own;
  // The label is 20 characters long: found at 100, it leaves 0 to 119 and everything from 128 on
  // to be compared.
  std::size_t after = at + kTime.size() + 8;
  return section.substr(0, at + kTime.size()) == own.substr(0, at + kTime.size()) &&
         section.substr(after) == own.substr(after);
}

// The count that the system report writes after `label` (grouped or not).
std::int64_t count_after(std::string_view report, std::string_view label, const Outcome& text) {
  std::size_t at = report.find(label);
  if (at == std::string_view::npos) broken("the system report lacks a line of its figures", text);
  std::int64_t n = 0;
  // Characters other than digits are skipped up to the end of the line, so "1,204" builds 1, 12,
  // 120, 1204. A line without digits gives 0.
  for (std::size_t i = at + label.size(); i < report.size() && report[i] != '\r'; ++i) {
    if (report[i] >= '0' && report[i] <= '9') n = n * 10 + (report[i] - '0');
  }
  return n;
}

// The text run: the banner, every application's own run after its banner,
// then the system report. Answers the imports that the report counts.
std::int64_t check_text(const SystemInput& system, const OwnRuns& own, const Outcome& text) {
  const std::string banner = quantor::banner();
  if (text.status != own.highest_status) {
    broken("the system's exit status is not the highest of the applications'", text);
  }
  if (!starts_with(text.output, banner)) broken("the system's text without the banner first", text);
  std::string_view rest(text.output);
  rest.remove_prefix(banner.size());
  for (const Outcome& run : own.text) {
    std::string_view section(run.output);
    if (!starts_with(section, banner)) broken("an application's own run without its banner", run);
    section.remove_prefix(banner.size());
    // If `rest` is shorter than the section, substr cuts it and the sizes differ, so the check
    // fails before remove_prefix could run past the end.
    if (!same_but_time(rest.substr(0, section.size()), section)) {
      broken("an application's section of the system's text is not its own run", text);
    }
    rest.remove_prefix(section.size());
  }
  std::string heading =
      "System of " + std::to_string(system.members.size()) + " applications\r\n\r\n";
  if (!starts_with(rest, heading) || !ends_with(rest, "\r\n\f")) {
    broken("the system report does not follow the applications' sections", text);
  }
  std::size_t hours = rest.rfind("\r\nProgramming Hours = ");
  // The search starts after the line break that opens the hours line. The next break must be the
  // one before the closing form feed, 3 characters from the end, so no other line can follow.
  if (hours == std::string_view::npos || rest.find("\r\n", hours + 2) != rest.size() - 3) {
    broken("the system report does not end with the hours line", text);
  }
  return count_after(rest, "\r\nImports resolved in the system     = ", text);
}

// An application's document less the members that only a system's sets.
void without_system_members(json& document) {
  // The elapsed time differs from run to run, so it can't be compared.
  document.erase("elapsed_seconds");
  for (const char* table : {"procedures", "files"}) {
    auto rows = document.find(table);
    if (rows == document.end() || !rows->is_array()) continue;
    for (json& row : *rows) {
      row.erase("resolved_in");
      row.erase("external");
    }
  }
}

json parsed(const Outcome& run, const char* what) {
  // With exceptions off, malformed text yields a discarded value, which is reported here like a
  // document that is not an object.
  json document = json::parse(run.output, nullptr, false);
  if (document.is_discarded() || !document.is_object()) broken(what, run);
  return document;
}

// The points that an application counts in the system: its points before
// the scaling less the weight of its resolved imports, scaled by its files.
std::int64_t points_in_system(const json& application, std::int64_t resolved) {
  // An application that did not complete counts no points, and its effort members are not read.
  if (!application.at("completed").get<bool>()) return 0;
  std::int64_t before = application.at("effort_points").at("before_scaling").get<std::int64_t>();
  std::int64_t weight =
      application.at("effort_breakdown").at("listed_procedures").at("weight").get<std::int64_t>();
  auto files = application.at("file_totals").at("files").get<std::int16_t>();
  // With 120 points before scaling, a weight of 5 and 4 resolved imports, 100 points go on to the
  // scaling by files.
  return scale_by_files(wrap32(before - weight * resolved), files);
}

void check_document(const SystemInput& system, const OwnRuns& own, const Outcome& run,
                    std::int64_t text_imports) {
  if (run.status != own.highest_status) {
    broken("--json: the system's exit status is not the highest of the applications'", run);
  }
  json document = parsed(run, "--json: the system's document is no JSON object");
  const std::size_t count = system.members.size();
  // Not const, because the last loop strips members from these documents in place.
  json& applications = document.at("applications");
  const json& summary = document.at("summary");
  const json& totals = document.at("totals");
  if (!applications.is_array() || applications.size() != count || !summary.is_array() ||
      summary.size() != count) {
    broken("--json: not one document and one summary per application", run);
  }
  if (document.at("exit_status").get<int>() != own.highest_status) {
    broken("--json: the document's exit status is not the highest of the applications'", run);
  }
  // The names of the rows that are not library rows, per application.
  std::unordered_map<std::string, std::size_t> index_of;
  // Filled for all applications before any import is looked at, since an import may resolve in an
  // application that comes later. One that did not complete defines nothing, so an import resolved
  // in it fails.
  std::vector<std::unordered_set<std::string>> defined(count);
  for (std::size_t a = 0; a < count; ++a) {
    index_of[summary[a].at("name").get<std::string>()] = a;
    if (!applications[a].at("completed").get<bool>()) continue;
    for (const json& row : applications[a].at("procedures")) {
      if (row.at("status").get<std::int64_t>() != kLibraryStatus)
        defined[a].insert(row.at("name").get<std::string>());
    }
  }
  std::int64_t resolved = 0, rows = 0, points = 0;
  for (std::size_t a = 0; a < count; ++a) {
    const json& application = applications[a];
    std::int64_t imports = 0;
    if (application.at("procedures").is_array()) {
      for (const json& row : application.at("procedures")) {
        if (!row.contains("resolved_in")) continue;
        ++imports;
        auto found = index_of.find(row.at("resolved_in").get<std::string>());
        // The end test must stand before the uses of found->second. An import of application 0
        // passes only if it is a library row and names another application, say 1, whose
        // defined[1] holds the same procedure name.
        if (row.at("status").get<std::int64_t>() != kLibraryStatus || found == index_of.end() ||
            found->second == a ||
            defined[found->second].count(row.at("name").get<std::string>()) == 0) {
          broken("--json: an import resolved where no other application defines it", run);
        }
      }
    }
    if (summary[a].at("resolved_imports").get<std::int64_t>() != imports) {
      broken("--json: an application's resolved imports are not its rows that hold one", run);
    }
    if (application.at("completed").get<bool>())
      rows += static_cast<std::int64_t>(application.at("procedures").size());
    std::int64_t own_points = summary[a].at("points_in_system").get<std::int64_t>();
    if (own_points != points_in_system(application, imports)) {
      broken("--json: an application's points in the system are not its points less its imports",
             run);
    }
    resolved += imports;
    points += own_points;
  }
  std::int64_t linked = 0;
  for (const json& link : document.at("links"))
    linked += link.at("procedures").get<std::int64_t>();
  // The same imports are counted from the rows, the totals, the links and the text report, and all
  // four must agree.
  if (totals.at("resolved_imports").get<std::int64_t>() != resolved || linked != resolved ||
      text_imports != resolved) {
    broken("--json: an import counted twice, or not at all, in the totals or the links", run);
  }
  if (totals.at("effort_points").get<std::int64_t>() != points) {
    broken("--json: the system's points are not the sum of the applications' points", run);
  }
  // A resolved import is a second row for a procedure already counted where it is defined: 7 and 5
  // rows with 3 resolved imports make 9 procedures.
  if (totals.at("procedures").get<std::int64_t>() != rows - resolved) {
    broken("--json: the system's procedures are not the rows less the resolved imports", run);
  }
  // Comes last, because the stripping erases the "resolved_in" members that the loop above counts.
  for (std::size_t a = 0; a < count; ++a) {
    json alone = parsed(own.document[a], "--json: an application's own document is no object");
    without_system_members(applications[a]);
    without_system_members(alone);
    if (applications[a] != alone) {
      broken("--json: an application's document in the system's is not its own run's", run);
    }
  }
}

}  // namespace

bool is_system_input(std::string_view input) {
  // The empty test guards front(), which is undefined on an empty view.
  return !input.empty() && input.front() == kSystemMark;
}

void check_system(std::string_view input, const RunOptions& options) {
  // The cut drops the first byte unseen, so callers must have asked is_system_input() first.
  SystemInput system = cut_system_input(input);
  OwnRuns own = own_runs(system, options);
  Files files = system_files(system);
  Outcome text = run_on(system_words(system, ""), files, options);
  std::int64_t text_imports = check_text(system, own, text);
  Outcome document = run_on(system_words(system, "--json"), files, options);
  // at() and get() throw on a missing member or a wrong type, which lets check_document read
  // members without testing for each one.
  try {
    check_document(system, own, document, text_imports);
  } catch (const json::exception& fault) {
    std::fprintf(stderr, "%s\n", fault.what());
    broken("--json: the system's document lacks a member or holds another kind of value", document);
  }
}

}  // namespace quantor::fuzzing
