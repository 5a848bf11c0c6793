/*
 * Turns a finished comparison into one JSON document by sending it member by member through a
 * JsonWriter. The small functions each write one named member, key first and then its value, so
 * the order of the calls in comparison_json is the order of the document. Procedures and files go
 * through the same template, which takes the name's key and a table of deltas to cover their
 * differences. Nothing is computed here: the counts, deltas and warnings are written as the
 * comparison holds them.
 */
#include "compare/comparison_json.h"

#include "compare/row_recording.h"
#include "text/json_writer.h"

namespace quantor {

namespace {

// The application is written as null when the measurement names none, so both headings have the
// same four members.
void document_heading(JsonWriter& json, const char* key, const Measurement& m) {
  json.key(key);
  json.begin_object();
  json.key("application");
  if (m.application) {
    json.string(*m.application);
  } else {
    json.null();
  }
  json.key("mode");
  json.string(m.mode);
  json.key("completed");
  json.boolean(m.completed);
  json.key("version");
  json.string(m.version);
  json.end_object();
}

void summary(JsonWriter& json, const char* key, const ChangeSummary& s) {
  json.key(key);
  json.begin_object();
  json.member("added", s.added);
  json.member("removed", s.removed);
  json.member("changed", s.changed);
  json.member("moved", s.moved);
  json.member("same", s.same);
  json.end_object();
}

// The row is replayed from what was recorded in as_written and not rebuilt from its fields, which
// keeps it as the document had it. A null pointer stands for a document without the row, such as
// the old side of an added procedure.
template <typename Row>
void row_as_written(JsonWriter& json, const char* key, const Row* row) {
  json.key(key);
  if (row == nullptr) {
    json.null();
  } else {
    replay_row(json, row->as_written);
  }
}

// Two overloads let the template below serve both kinds of entry: a null result tells it to leave
// the member out.
const char* measured_of(const ProcedureChange& p) {
  return measured_text(p.measured);
}
const char* measured_of(const FileChange&) {
  return nullptr;  // files have no status
}

// One change: its name (label), change, where it was measured (procedures),
// the two rows and the deltas.
template <typename Entry, typename Deltas>
void change(JsonWriter& json, const char* name_key, const std::string& name, const Entry& entry,
            const Deltas& deltas) {
  // The object opened here is closed at the end of the function, so each call adds one complete
  // element to the caller's array.
  json.begin_object();
  json.key(name_key);
  json.string(name);
  json.key("change");
  json.string(change_text(entry.change));
  if (const char* measured = measured_of(entry)) {
    json.key("measured");
    json.string(measured);
  }
  row_as_written(json, "old", entry.old_row);
  row_as_written(json, "new", entry.new_row);
  json.key("delta");
  json.begin_object();
  // Each entry of the table pairs a JSON name with a pointer to a member of the delta, so a figure
  // added to the table is written without a change here.
  for (const auto& d : deltas)
    json.member(d.name, entry.delta.*d.delta);
  json.end_object();
  json.end_object();
}

void total(JsonWriter& json, std::string_view key, const TotalChange& t) {
  json.key(key);
  json.begin_object();
  json.member("old", t.old_value);
  json.member("new", t.new_value);
  json.member("delta", t.delta);
  json.end_object();
}

// {old, new, delta} of the hours or the factor.
template <typename RealChange>
void real_total(JsonWriter& json, std::string_view key, const RealChange& r) {
  // Kept apart from total because these values are doubles and go through json.number.
  json.key(key);
  json.begin_object();
  json.key("old");
  json.number(r.old_value);
  json.key("new");
  json.number(r.new_value);
  json.key("delta");
  json.number(r.delta);
  json.end_object();
}

void totals(JsonWriter& json, const Comparison& c) {
  json.key("totals");
  json.begin_object();
  // Each name is paired with its value by index, so both arrays must have the same order.
  for (std::size_t i = 0; i < kComparedTotals.size(); ++i)
    total(json, kComparedTotals[i].name, c.totals[i]);
  real_total(json, "programming_hours", c.programming_hours);
  total(json, "lines_measured_in_both", c.lines_measured_in_both);
  json.end_object();
}

void effort_breakdown(JsonWriter& json, const Comparison& c) {
  json.key("effort_breakdown");
  // The member is written even without a breakdown, as null, so a reader can count on the key.
  if (!c.effort_breakdown) {
    json.null();
    return;
  }
  const BreakdownChange& b = *c.effort_breakdown;
  json.begin_object();
  for (std::size_t i = 0; i < kBreakdownParts.size(); ++i)
    total(json, kBreakdownParts[i], b.parts[i]);
  total(json, "points_before", b.points_before);
  real_total(json, "factor", b.factor);
  total(json, "points_after", b.points_after);
  json.end_object();
}

}  // namespace

std::string comparison_json(const Comparison& comparison) {
  JsonWriter json;
  // Opens the outer object, which stays open through all the members below until the last
  // end_object.
  begin_program_document(json);
  json.key("comparison");
  json.boolean(true);
  // Both pointers are followed without a check, so the comparison must refer to two measurements
  // that still exist.
  document_heading(json, "old", *comparison.old_measurement);
  document_heading(json, "new", *comparison.new_measurement);
  json.key("warnings");
  json.begin_array();
  for (const std::string& warning : comparison.warnings)
    json.string(warning);
  json.end_array();

  summary(json, "procedure_summary", comparison.procedure_summary);
  json.key("procedure_changes");
  json.begin_array();
  for (const ProcedureChange& p : comparison.procedures) {
    // Rows that are the same are left out of the array and appear only as a number in the summary,
    // so the array can be shorter than the sum of the counts.
    if (p.change != Change::kSame) change(json, "name", p.row().name, p, kProcedureDeltas);
  }
  json.end_array();

  summary(json, "file_summary", comparison.file_summary);
  json.key("file_changes");
  json.begin_array();
  for (const FileChange& f : comparison.files) {
    if (f.change != Change::kSame) change(json, "label", f.row().label, f, kFileDeltas);
  }
  json.end_array();

  totals(json, comparison);
  effort_breakdown(json, comparison);
  json.end_object();
  // Called only after the outer object is closed, so the text taken is a complete document.
  return json.take_text();
}

}  // namespace quantor
