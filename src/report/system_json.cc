/*
 * Builds the JSON text of a whole system by streaming it through one JsonWriter from top to
 * bottom. Each application's own document comes first, then the arrays and totals that span the
 * applications. The helpers that write an object leave its key to the caller, while array_member
 * writes key and array together. Figures are taken as the system holds them, except that a run
 * that did not complete gets zeros for some of its own. Members appear in the order of the calls,
 * so moving a call changes the document.
 */
#include "report/system_json.h"

#include "report/json_report.h"
#include "text/json_writer.h"
#include "text/text.h"

namespace quantor {

namespace {

// Writes one object of the "summary" array. For a run that did not complete, the lines, both point
// figures and the hours are written as 0, so partial figures left in `measured` do not reach the
// summary. The counts and the in-system figures come from `app` without that check.
void summary_entry(JsonWriter& json, const SystemApplication& app) {
  const MeasuredApplication& measured = app.measured;
  const bool completed = measured.completed;
  json.begin_object();
  json.key("name");
  json.string(app.name());
  json.key("main_file");
  // An application without a main file name gets null here, which a reader can tell from an empty
  // name.
  json.string_or_null(measured.application ? &*measured.application : nullptr);
  json.key("completed");
  json.boolean(completed);
  json.member("exit_status", measured.exit_status);
  json.member("procedures", app.procedures);
  json.member("measured_procedures", app.measured_procedures);
  json.member("resolved_imports", app.resolved_imports);
  json.member("unresolved_imports", app.unresolved_imports);
  json.member("lines", completed ? measured.procedure_totals.line_count : 0);
  json.member("files", app.files);
  json.member("points_before", completed ? measured.points_before_scaling : 0);
  json.member("points_after", completed ? measured.points_after_scaling : 0);
  json.key("programming_hours");
  json.number(completed ? measured.programming_hours : 0.0);
  json.member("points_in_system", app.points_in_system);
  json.key("hours_in_system");
  json.number(app.hours_in_system);
  json.end_object();
}

void totals(JsonWriter& json, const SystemTotals& t) {
  json.begin_object();
  json.member("applications", t.applications);
  json.member("procedures", t.procedures);
  json.member("measured_procedures", t.measured_procedures);
  // Keys and their order come from the column table, so a column added there becomes a member here
  // too.
  for (const FigureColumn& column : kFigureColumns)
    json.member(column.key, figure(t, column));
  json.member("screens", t.screens);
  json.member("reports", t.reports);
  json.member("generated", t.generated);
  json.member("resolved_imports", t.resolved_imports);
  json.member("unresolved_imports", t.unresolved_imports);
  json.member("files", t.files);
  json.member("file_rows", t.file_rows);
  json.member("owned_files", t.owned_files);
  json.member("external_everywhere", t.external_everywhere);
  json.member("differing_files", t.differing_files);
  // `count` is a pointer to member, applied to the counts at hand. system_file walks the same
  // table, so the totals and each file carry the same keys.
  for (const FileCountColumn& member : kFileCountColumns)
    json.member(member.key, t.file_counts.*member.count);
  // With programs of 40, 300 and 90 points, a stopped run, and imports found at 7 points each (two
  // in the first, one in the third), this is 26 + 300 + 83 = 409.
  json.member("effort_points", t.effort_points);
  json.key("programming_hours");
  json.number(t.programming_hours);
  json.end_object();
}

void system_file(JsonWriter& json, const MeasuredSystem& system, const SystemFile& file) {
  json.begin_object();
  json.key("label");
  json.string(file.label);
  json.key("owner");
  // The owner is optional: a file without one has null, and the index is only followed when it is
  // set.
  json.string_or_null(file.owner ? &system.name(*file.owner) : nullptr);
  json.key("declared_in");
  json.begin_array();
  for (const SystemFile::Declaration& declaration : file.declared_in) {
    json.begin_object();
    json.key("application");
    json.string(system.name(declaration.application));
    json.member("rows", declaration.rows);
    json.end_object();
  }
  json.end_array();
  json.key("driver");
  json.string(file.driver);
  for (const FileCountColumn& member : kFileCountColumns)
    json.member(member.key, file.counts.*member.count);
  json.key("differs");
  json.boolean(file.differs);
  json.end_object();
}

// A member that holds an array of `entries`, each written by `write`.
template <typename Entries, typename Write>
void array_member(JsonWriter& json, const char* key, const Entries& entries, Write write) {
  // `write` must add exactly one complete value per entry. With no entries the key still appears,
  // with an empty array.
  json.key(key);
  json.begin_array();
  for (const auto& entry : entries)
    write(entry);
  json.end_array();
}

}  // namespace

std::string system_json_report(const MeasuredSystem& system) {
  JsonWriter json;
  // Also opens the outermost object, which the last end_object below closes.
  begin_program_document(json);
  json.key("mode");
  json.string(system.modern ? "modern" : "classic");
  json.key("system");
  json.boolean(true);
  json.member("exit_status", system.exit_status);
  json.key("applications");
  json.begin_array();
  for (ApplicationIndex a = 0; a < system.applications.size(); ++a) {
    // Lives for one turn of the loop only; write_json_document gets its address for the length of
    // the call.
    std::vector<const std::string*> found_in = system.found_in_names(a);
    write_json_document(json, system.applications[a].measured, &found_in);
  }
  json.end_array();
  // Runs over the same vector as "applications" above, so entries at the same position in both
  // arrays describe the same application.
  array_member(json, "summary", system.applications,
               [&](const SystemApplication& app) { summary_entry(json, app); });
  json.key("totals");
  totals(json, system.totals);
  array_member(json, "files", system.files,
               [&](const SystemFile& file) { system_file(json, system, file); });
  array_member(json, "links", system.links, [&](const SystemLink& link) {
    json.begin_object();
    json.key("from");
    json.string(system.name(link.from));
    json.key("to");
    json.string(system.name(link.to));
    json.member("procedures", link.procedures);
    json.end_object();
  });
  array_member(json, "outside", system.outside, [&](const OutsideModule& module) {
    json.begin_object();
    json.key("from");
    json.string(system.name(module.from));
    json.key("module_file");
    json.string(module.module_file);
    json.member("procedures", module.procedures);
    json.end_object();
  });
  array_member(json, "defined_more_than_once", system.defined_more_than_once,
               [&](const RepeatedDefinition& repeated) {
                 json.begin_object();
                 json.key("name");
                 json.string(repeated.name);
                 // A nested use: this array is a member of the object just opened, so it has to be
                 // finished before end_object.
                 array_member(json, "applications", repeated.applications,
                              [&](ApplicationIndex a) { json.string(system.name(a)); });
                 json.end_object();
               });
  array_member(json, "messages", system.messages,
               [&](const std::string& line) { json.string(line); });
  json.end_object();
  return json.text();
}

}  // namespace quantor
