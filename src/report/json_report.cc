/*
 * Writes a run as one JSON document by driving a single JsonWriter from the opening brace to the
 * closing one. Each helper writes at the writer's current position, so the order of the calls is
 * the order of the members. Values about the run itself and its messages go out in every case,
 * while the report's sections pass through one gate that puts null in their place unless the
 * summary says the run completed. Rows, totals and effort parts are read as the table sections
 * left them: nothing is sorted or summed here, so those sections have to run first.
 */
#include "report/json_report.h"

#include <map>

#include "report/estimate_parts.h"
#include "report/procedure_table.h"
#include "report/time_estimate.h"
#include "text/json_writer.h"
#include "text/text.h"

namespace quantor {

namespace {

// A mark has three outcomes, so a reader of the document can tell a plain no from a mark that
// holds neither letter.
void mark(JsonWriter& json, char value) {
  if (value == 'Y') {
    json.boolean(true);
  } else if (value == 'N') {
    json.boolean(false);
  } else {
    json.null();  // never set: the row was not measured to its end
  }
}

// The counter members of a procedure row or of the totals line, in the order
// of the report's columns, with text and comment length after the lines.
void counters(JsonWriter& json, std::int32_t lines, std::int32_t comment_lines,
              std::int32_t text_length, std::int32_t comment_length, std::int32_t embeds,
              std::int32_t files, std::int32_t includes, std::int32_t routines) {
  json.member("lines", lines);
  json.member("comment_lines", comment_lines);
  json.member("text_length", text_length);
  json.member("comment_length", comment_length);
  // The percentage is derived here rather than stored. The call takes the comment length first,
  // the reverse of this function's own parameter order: 50 comment characters in a text of 300
  // give 16.
  json.key("comment_percentage");
  json.number(comment_percentage(comment_length, text_length));
  json.member("embedded_blocks", embeds);
  json.member("file_declarations", files);
  json.member("includes", includes);
  json.member("routines", routines);
}

// Both branches on the status write the same keys in the same order, so a consumer finds one shape
// for every row and tells an unmeasured one by its nulls.
void procedure_row(JsonWriter& json, const ProcedureRecord& row,
                   const std::map<std::int16_t, std::string>& module_files) {
  json.begin_object();
  json.key("name");
  // Trimming drops the padding at the end but keeps a leading blank, so " Main" stays " Main" in
  // the document.
  json.string(trim(row.procedure_name));
  json.key("kind");
  json.string(kind_text(row.kind));
  json.member("module_number", row.module_number);
  json.key("module_file");
  // The map is const and is searched with find, so a module number without an entry gives null and
  // adds nothing to the map.
  auto module = module_files.find(row.module_number);
  if (module == module_files.end()) {
    json.null();
  } else {
    json.string(module->second);
  }
  json.member("status", row.procedure_status);
  bool measured = row.procedure_status == kStatusScanned;
  json.key("status_text");
  if (measured) {
    json.null();
  } else {
    // The status texts start with a blank that separates them from the name in the text report.
    // Trimming leaves a leading blank alone, so it has to be skipped separately: " Label not found
    // in source." loses its first character here.
    json.string(trim(skip_white_space(status_text(row.procedure_status))));
  }
  if (measured) {
    counters(json, row.figures.line_count, row.figures.comment_line_count, row.figures.text_length,
             row.figures.comment_length, row.figures.embedded_block_count,
             row.figures.file_declaration_count, row.figures.include_count,
             row.figures.routine_count);
    json.key("screen");
    mark(json, row.figures.screen_mark);
    json.key("report");
    mark(json, row.figures.report_mark);
    json.key("generated");
    mark(json, row.figures.generated_mark);
  } else {
    // The report shows no figures for the row, and none of them enter the totals.
    for (const char* name : {"lines", "comment_lines", "text_length", "comment_length",
                             "comment_percentage", "embedded_blocks", "file_declarations",
                             "includes", "routines", "screen", "report", "generated"}) {
      // The names in this list repeat by hand the keys written by counters() and the three marks.
      // A key added, renamed or moved there needs the same change here, or the two kinds of row
      // drift apart.
      json.key(name);
      json.null();
    }
  }
  json.end_object();
}

// The procedure count includes rows that were not measured, while the sums cover measured rows
// alone. The percentage comes from the summed lengths and is not an average of the rows'
// percentages: 50 of 310 gives 16.
void procedure_totals(JsonWriter& json, const RunState& state) {
  const ProcedureTotals& t = state.totals.procedures;
  json.begin_object();
  json.member("procedures", t.procedures);
  counters(json, t.lines, t.comment_lines, t.text_length, t.comment_length, t.embedded_blocks,
           t.file_declarations, t.includes, t.routines);
  json.member("screens", t.screens);
  json.member("reports", t.reports);
  json.member("generated", t.generated);
  json.end_object();
}

// The count members of a file row or of the totals line, in the order of the
// report's columns.
void file_counts(JsonWriter& json, std::int32_t keys, std::int32_t memos, std::int32_t fields,
                 std::int32_t strings, std::int32_t others, std::int32_t groups) {
  // The six counts share one type and are passed by position, so two swapped arguments still
  // compile and show up only as wrong figures under the keys.
  json.member("keys", keys);
  json.member("memos", memos);
  json.member("fields", fields);
  json.member("strings", strings);
  json.member("others", others);
  json.member("groups", groups);
}

void file_row(JsonWriter& json, const FileRecord& row) {
  json.begin_object();
  json.key("label");
  json.string(trim(row.file_label));
  json.key("driver");
  json.string(trim(row.driver_name));
  file_counts(json, row.key_count, row.memo_count, row.field_count, row.string_count,
              row.other_count, row.group_count);
  json.end_object();
}

void file_totals(JsonWriter& json, const RunState& state) {
  const FileTotals& t = state.totals.files;
  json.begin_object();
  json.member("files", t.files);
  file_counts(json, t.keys, t.memos, t.fields, t.strings, t.others, t.groups);
  json.end_object();
}

// What raised the effort points, part by part, and the scaling by the
// number of files.
void effort_breakdown(JsonWriter& json, const RunState& state, const RunSummary& summary) {
  json.begin_object();
  for (const EstimatePart& about : kEstimateParts) {
    // The table entry holds pointers to members, which select the part from the run state and,
    // below, its weight from the weights. A new entry in the table therefore appears in the
    // document without a change to this loop.
    const EffortPart& part = state.effort_parts.*about.part;
    json.key(about.key);
    json.begin_object();
    json.member("count", part.count);
    // Parts without a line count leave the key out instead of writing null.
    if (about.with_lines) json.member("lines", part.lines);
    json.member("weight", state.weights.*about.weight);
    json.member("points", part.points);
    json.end_object();
  }
  // The scaling follows the parts inside the same object, so no part may use this key.
  json.key("files_scaling");
  json.begin_object();
  json.member("files", state.totals.files.files);
  json.key("factor");
  json.number(files_scaling_factor(state.totals.files.files));
  json.member("points_before", summary.points_before_scaling);
  json.member("points_after", summary.points_after_scaling);
  json.end_object();
  json.end_object();
}

// An absent text becomes null, which stays distinct from a text that is present but empty.
void optional_text(JsonWriter& json, const std::optional<std::string>& text) {
  if (text) {
    json.string(*text);
  } else {
    json.null();
  }
}

}  // namespace

std::string json_report(const RunState& state, const RunSummary& summary) {
  JsonWriter json;
  begin_program_document(json);
  json.key("mode");
  json.string(summary.modern ? "modern" : "classic");
  json.key("application");
  optional_text(json, summary.application);
  json.key("completed");
  json.boolean(summary.completed);
  json.member("exit_status", summary.exit_status);
  json.key("fatal_message");
  optional_text(json, summary.fatal_message);

  // The report's members: null when the report was not made to its end.
  auto report_member = [&](const char* key, auto write) {
    // The key is written before the test, so a stopped run still has every member. The callback
    // must write exactly one value, and it is not called at all for a stopped run, whose tables
    // may be unsorted and totals unfinished.
    json.key(key);
    if (summary.completed) {
      write();
    } else {
      json.null();
    }
  };
  report_member("procedures", [&] {
    // Built once for all rows, so that a row costs one map lookup instead of a pass over the
    // modules table.
    std::map<std::int16_t, std::string> files = module_files(state);
    json.begin_array();
    for (const ProcedureRecord& row : state.procedures.rows())
      procedure_row(json, row, files);
    json.end_array();
  });
  report_member("procedure_totals", [&] { procedure_totals(json, state); });
  report_member("files", [&] {
    json.begin_array();
    for (const FileRecord& row : state.files.rows())
      file_row(json, row);
    json.end_array();
  });
  report_member("file_totals", [&] { file_totals(json, state); });
  report_member("effort_points", [&] {
    json.begin_object();
    json.member("before_scaling", summary.points_before_scaling);
    json.member("after_scaling", summary.points_after_scaling);
    json.end_object();
  });
  report_member("effort_breakdown", [&] { effort_breakdown(json, state, summary); });
  report_member("programming_hours",
                [&] { json.number(hours_of_points(summary.points_after_scaling)); });
  // Dividing by a double keeps the fraction: 6530 hundredths become 65.3 seconds.
  report_member("elapsed_seconds",
                [&] { json.number(static_cast<double>(summary.elapsed_hundredths) / 100.0); });

  // Kept outside the gate above, because the messages are what explains a run that stopped early.
  json.key("messages");
  json.begin_array();
  for (const std::string& line : state.messages)
    json.string(line);
  json.end_array();
  json.end_object();
  return json.text();
}

}  // namespace quantor
