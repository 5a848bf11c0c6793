/*
 * Turns one measured application into one JSON object. The writer is stateful: a value goes to the
 * key written just before it, so the helpers share one JsonWriter and must run in document order.
 * The run's own state comes first, then the report's members, which pass through one gate that
 * writes null for an unfinished run, then the messages, which bypass that gate. Rows and totals
 * share the helpers that walk the column tables, so their keys and order agree.
 */
#include "report/json_report.h"

#include "report/estimate_parts.h"
#include "report/html_estimate.h"
#include "report/procedure_table.h"
#include "report/time_estimate.h"
#include "text/json_writer.h"
#include "text/text.h"

namespace quantor {

namespace {

// Any character but Y and N becomes null, so a reader of the document can tell "no" from "not
// known"; procedure_row passes a blank to get that null for an unmeasured row.
void mark(JsonWriter& json, char value) {
  if (value == 'Y') {
    json.boolean(true);
  } else if (value == 'N') {
    json.boolean(false);
  } else {
    json.null();  // never set: the row was not measured to its end
  }
}

// The figure members of a procedure row or of the totals line; all null for
// a row that was not measured (no `counters`).
void figures(JsonWriter& json, const LineCounters* counters) {
  // The same column table drives both cases, so an unmeasured row keeps the keys of a measured one
  // and differs in values alone.
  for (const FigureColumn& column : kFigureColumns) {
    json.key(column.key);
    if (counters == nullptr) {
      json.null();
    } else {
      json.number(figure(*counters, column));
    }
  }
}

void procedure_row(JsonWriter& json, const ProcedureRecord& row,
                   const MeasuredApplication& measured, const std::string* found_in) {
  json.begin_object();
  json.key("name");
  json.string(trim(row.procedure_name));
  json.key("kind");
  json.string(kind_text(row.kind));
  json.member("module_number", row.module_number);
  json.key("module_file");
  json.string_or_null(measured.module_file(row.module_number));
  json.member("status", row.procedure_status);
  // This one test decides figures, marks and status text together: a row has either figures or a
  // reason why it has none.
  const bool measured_row = row.procedure_status == kStatusScanned;
  json.key("status_text");
  if (measured_row) {
    json.null();
  } else {
    // status_text begins with a blank meant for the text table, and one of its texts also ends
    // with one, so both ends are stripped: " Unknown error 5" becomes "Unknown error 5".
    json.string(trim(skip_white_space(status_text(row.procedure_status))));
  }
  if (found_in != nullptr) {
    json.key("resolved_in");
    json.string(*found_in);
  }
  // The report shows no figures for a row that was not measured, and none of
  // them enter the totals.
  figures(json, measured_row ? &row.figures : nullptr);
  json.key("screen");
  mark(json, measured_row ? row.figures.screen_mark : ' ');
  json.key("report");
  mark(json, measured_row ? row.figures.report_mark : ' ');
  json.key("generated");
  mark(json, measured_row ? row.figures.generated_mark : ' ');
  json.end_object();
}

void procedure_totals(JsonWriter& json, const ProcedureTotals& t) {
  json.begin_object();
  json.member("procedures", t.procedures);
  // The totals pass as a set of line counters, so their percentage is worked out from the sums and
  // not averaged over the rows: 50 of 310 characters gives 16.
  figures(json, &t);
  json.member("screens", t.screens);
  json.member("reports", t.reports);
  json.member("generated", t.generated);
  json.end_object();
}

// The count members of a file row or of the totals line, in the order of the
// report's columns.
void file_counts(JsonWriter& json, const FileCounts& counts) {
  for (const FileCountColumn& member : kFileCountColumns)
    json.member(member.key, counts.*member.count);
}

// A files row; a Windows-era measurement also tells whether it is EXTERNAL.
void file_row(JsonWriter& json, const FileRecord& row, bool modern) {
  json.begin_object();
  json.key("label");
  json.string(trim(row.file_label));
  json.key("driver");
  json.string(trim(row.driver_name));
  file_counts(json, row);
  // A classic document leaves the key out instead of writing false.
  if (modern) {
    json.key("external");
    json.boolean(row.external);
  }
  json.end_object();
}

void file_totals(JsonWriter& json, const FileTotals& t) {
  json.begin_object();
  json.member("files", t.files);
  file_counts(json, t);
  json.end_object();
}

// What raised the effort points, part by part, and the scaling by the
// number of files.
void effort_breakdown(JsonWriter& json, const MeasuredApplication& measured) {
  json.begin_object();
  // Each entry holds member pointers to an effort part and to its weight, so the figures in one
  // object belong together, as in 9 lines x weight 2 = 18 points.
  for (const EstimatePart& about : kEstimateParts) {
    const EffortPart& part = measured.effort_parts.*about.part;
    json.key(about.key);
    json.begin_object();
    json.member("count", part.count);
    if (about.with_lines) json.member("lines", part.lines);
    json.member("weight", measured.weights.*about.weight);
    json.member("points", part.points);
    json.end_object();
  }
  json.key("files_scaling");
  json.begin_object();
  json.member("files", measured.file_totals.files);
  // Worked out from the measurement here, whereas "files" is the stored total, so the two differ
  // when a label occurs in several rows.
  json.member("distinct_labels", distinct_file_labels(measured));
  json.key("factor");
  json.number(files_scaling_factor(measured.file_totals.files));
  json.member("points_before", measured.points_before_scaling);
  json.member("points_after", measured.points_after_scaling);
  json.end_object();
  json.end_object();
}

void optional_text(JsonWriter& json, const std::optional<std::string>& text) {
  json.string_or_null(text ? &*text : nullptr);
}

}  // namespace

std::string json_report(const MeasuredApplication& measured) {
  JsonWriter json;
  write_json_document(json, measured, nullptr);
  return json.text();
}

// `found_in` is read by row index, so when given it needs an entry for each procedure, in the
// order of measured.procedures.
void write_json_document(JsonWriter& json, const MeasuredApplication& measured,
                         const std::vector<const std::string*>* found_in) {
  // Opens the object and writes "program" and "version"; the last end_object of this function
  // closes it.
  begin_program_document(json);
  json.key("mode");
  json.string(measured.modern ? "modern" : "classic");
  json.key("application");
  optional_text(json, measured.application);
  json.key("completed");
  json.boolean(measured.completed);
  json.member("exit_status", measured.exit_status);
  json.key("fatal_message");
  optional_text(json, measured.fatal_message);

  // The report's members: null when the report was not made to its end.
  auto report_member = [&](const char* key, auto write) {
    // The key is written in either case, so finished and stopped runs have the same top-level
    // members. `write` must add exactly one value, as it fills the place after this key.
    json.key(key);
    if (measured.completed) {
      write();
    } else {
      json.null();
    }
  };
  report_member("procedures", [&] {
    json.begin_array();
    for (std::size_t r = 0; r < measured.procedures.size(); ++r) {
      procedure_row(json, measured.procedures[r], measured,
                    found_in == nullptr ? nullptr : (*found_in)[r]);
    }
    json.end_array();
  });
  report_member("procedure_totals", [&] { procedure_totals(json, measured.procedure_totals); });
  report_member("files", [&] {
    json.begin_array();
    for (const FileRecord& row : measured.files)
      file_row(json, row, measured.modern);
    json.end_array();
  });
  report_member("file_totals", [&] { file_totals(json, measured.file_totals); });
  report_member("effort_points", [&] {
    json.begin_object();
    json.member("before_scaling", measured.points_before_scaling);
    json.member("after_scaling", measured.points_after_scaling);
    json.end_object();
  });
  report_member("effort_breakdown", [&] { effort_breakdown(json, measured); });
  report_member("programming_hours", [&] { json.number(measured.programming_hours); });
  // Hundredths become seconds in floating point, which keeps the fraction: 6530 gives 65.3.
  report_member("elapsed_seconds",
                [&] { json.number(static_cast<double>(measured.elapsed_hundredths) / 100.0); });

  json.key("messages");
  json.begin_array();
  for (const std::string& line : measured.messages)
    json.string(line);
  json.end_array();
  json.end_object();
}

}  // namespace quantor
