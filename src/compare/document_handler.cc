/*
 * Fills out_ from a JSON document that arrives as a stream of values and of opened and closed
 * brackets. Each opened bracket pushes a place on stack_, and the place on top decides which table
 * key_ is looked up in. The bits of the members met are kept with their place, so that a repeated
 * member is refused at once and a missing one when the bracket closes. Rows grow in row_ and file_
 * and move to out_ at their closing bracket. finish comes last, because it needs the member bits
 * and row spans that close leaves behind.
 */
#include "compare/document_handler.h"

#include <string>

namespace quantor {

// Builds the path from the place on top of the stack, so it is right only while that place is
// still pushed. Directly in an array the element itself is meant, and the member is not used.
std::string DocumentHandler::member_path(std::string_view member) const {
  std::string path;
  switch (stack_.empty() ? Place::kDocument : place()) {
    case Place::kProcedures:
      // rows_ counts the rows opened so far, so between rows it is the index of the next element:
      // after two rows, a number in the array is procedures[2]. Inside a row its own index is
      // rows_ - 1.
      return "procedures[" + std::to_string(rows_) + "]";
    case Place::kFiles:
      return "files[" + std::to_string(files_) + "]";
    case Place::kProcedureRow:
      path = "procedures[" + std::to_string(rows_ - 1) + "].";
      break;
    case Place::kFileRow:
      path = "files[" + std::to_string(files_ - 1) + "].";
      break;
    case Place::kProcedureTotals:
      path = "procedure_totals.";
      break;
    case Place::kFileTotals:
      path = "file_totals.";
      break;
    case Place::kEffortPoints:
      path = "effort_points.";
      break;
    case Place::kEffortBreakdown:
      path = "effort_breakdown.";
      break;
    case Place::kEffortPart:
      path = "effort_breakdown." + std::string(kBreakdownParts[part_]) + ".";
      break;
    case Place::kFilesScaling:
      path = "effort_breakdown.files_scaling.";
      break;
    case Place::kDocument:
    case Place::kOther:
      break;
  }
  return path + std::string(member);
}

// Marks a member as met in the innermost place and refuses it the second time. The index is a bit
// position in 32 bits, so no member table may have more than 32 entries.
bool DocumentHandler::note_member(std::size_t index) {
  std::uint32_t bit = std::uint32_t{1} << index;
  if (stack_.back().seen & bit) return fail_member(key_, "is written twice");
  stack_.back().seen |= bit;
  stack_.back().next = index + 1;
  return true;
}

// Takes a scalar. The places that document_member and breakdown_member can hand back are ignored,
// as they set one only for an array or object, which comes through open instead.
bool DocumentHandler::value(const Value& v) {
  if (stack_.empty()) return fail("the document is not a JSON object");
  Place ignored = Place::kOther;
  switch (place()) {
    case Place::kDocument:
      return document_member(v, ignored);
    case Place::kProcedures:
    case Place::kFiles:
      return fail_member(key_, "is not an object");
    case Place::kProcedureRow:
      return procedure_member(v);
    case Place::kFileRow:
      return file_member(v);
    case Place::kEffortBreakdown:
      return breakdown_member(v, ignored);
    case Place::kEffortPart:
      return effort_part_member(v);
    case Place::kFilesScaling:
      return files_scaling_member(v);
    case Place::kOther:
      return true;
    // What remains are the three totals objects, which totals_member tells apart by the place.
    default:
      return totals_member(v);
  }
}

// Handles the bracket first as a value of its member, then pushes the place it opens. The size is
// tested before the push, so the stack never holds more than kMaxDocumentDepth places.
bool DocumentHandler::open(char bracket, std::size_t at) {
  if (stack_.size() >= kMaxDocumentDepth) {
    return fail("nested more than " + std::to_string(kMaxDocumentDepth) + " levels deep");
  }
  Value v{bracket == '{' ? Value::Type::kObject : Value::Type::kArray};
  // Stays kOther unless a member below opens a known place. Whatever is nested in an unknown
  // member is thus passed over, yet still counts toward the depth.
  Place opens = Place::kOther;
  if (stack_.empty()) {
    if (bracket != '{') return fail("the document is not a JSON object");
    opens = Place::kDocument;
  } else {
    // Counts the brackets open within a row, its own included, so that close can tell the row's
    // end from that of something nested. A row holding one array goes 1, 2, 1, 0.
    if (in_row()) ++row_depth_;
    bool read = true;
    switch (place()) {
      case Place::kDocument:
        read = document_member(v, opens);
        break;
      case Place::kProcedures:
        if (bracket != '{') return fail_member(key_, "is not an object");
        ++rows_;
        // Starts from an empty row, so that nothing of the row before shows through where an
        // optional member is absent.
        row_ = ProcedureRow{};
        row_depth_ = 1;
        row_at_ = at;
        opens = Place::kProcedureRow;
        break;
      case Place::kFiles:
        if (bracket != '{') return fail_member(key_, "is not an object");
        ++files_;
        file_ = FileRow{};
        row_depth_ = 1;
        row_at_ = at;
        opens = Place::kFileRow;
        break;
      case Place::kProcedureRow:
        read = procedure_member(v);
        break;
      case Place::kFileRow:
        read = file_member(v);
        break;
      case Place::kEffortBreakdown:
        read = breakdown_member(v, opens);
        break;
      case Place::kEffortPart:
        read = effort_part_member(v);
        break;
      case Place::kFilesScaling:
        read = files_scaling_member(v);
        break;
      case Place::kOther:
        break;
      default:
        read = totals_member(v);
        break;
    }
    if (!read) return false;
  }
  stack_.push_back({opens});
  return true;
}

// Checks that the closing place is complete. The place is popped only after the checks, since they
// read its bits and name their members by its path.
bool DocumentHandler::close(char, std::size_t end) {
  if (in_row() && --row_depth_ == 0) {
    // The span runs from the row's opening bracket up to end. One is stored for each row, in the
    // order in which the rows go to out_, and finish pairs the two by index.
    RowSpan span{row_at_, end - row_at_};
    (place() == Place::kProcedureRow ? procedure_spans_ : file_spans_).push_back(span);
  }
  const Open& closing = stack_.back();
  bool complete = true;
  if (closing.place == Place::kProcedureRow) {
    complete = end_procedure_row();
  } else if (closing.place == Place::kFileRow) {
    complete = end_file_row();
  } else if (is_totals(closing.place)) {
    TotalsMembers members = totals_members(closing.place);
    for (std::size_t i = 0; i < members.names.size() && complete; ++i) {
      if (!(closing.seen & (std::uint32_t{1} << i))) {
        complete = fail_member(members.names[i], "is missing");
      }
    }
  } else if (closing.place == Place::kEffortBreakdown) {
    complete = none_missing(breakdown_members(), closing.seen);
  } else if (closing.place == Place::kEffortPart) {
    complete = none_missing(kEffortPartMembers, closing.seen);
  } else if (closing.place == Place::kFilesScaling) {
    complete = none_missing(kFilesScalingMembers, closing.seen);
  } else if (closing.place == Place::kDocument) {
    // The bits would be lost with the pop, and finish still needs them.
    document_seen_ = closing.seen;
  }
  stack_.pop_back();
  return complete;
}

// Reads a member of the outermost object, or sets opens when the member is a container whose
// contents are read. Unknown members are accepted, except a system member that is true.
bool DocumentHandler::document_member(const Value& v, Place& opens) {
  std::size_t i = known_member(kDocumentMembers);
  if (i == kNotKnown) {
    // A system's document holds its applications' documents, each of which
    // can be compared.
    if (key_ == "system" && v.type == Value::Type::kBoolean && v.boolean) {
      return fail("a system document (compare the documents of its applications)");
    }
    return true;
  }
  if (!note_member(i)) return false;
  // Null is only noted here, because whether it is allowed depends on the completed member, which
  // may come later in the document. finish decides.
  if (i >= kProceduresMember && v.type == Value::Type::kNull) {
    report_member_null_[i] = true;
    return true;
  }
  auto container = [&](Value::Type type, Place place) {
    if (v.type != type) {
      return fail_member(key_,
                         type == Value::Type::kArray ? "is not an array" : "is not an object");
    }
    opens = place;
    return true;
  };
  switch (i) {
    case kProgram: {
      std::string program;
      if (!read(read_text(v, program))) return false;
      return program == "quantor" || fail("member program is not \"quantor\"");
    }
    case kVersion:
      return read(read_text(v, out_.version));
    case kMode:
      return read(read_text(v, out_.mode));
    case kApplication:
      return read(read_optional_text(v, out_.application));
    case kCompleted:
      return read(read_flag(v, out_.completed));
    case kProceduresMember:
      return container(Value::Type::kArray, Place::kProcedures);
    case kFilesMember:
      return container(Value::Type::kArray, Place::kFiles);
    case kProcedureTotalsMember:
      return container(Value::Type::kObject, Place::kProcedureTotals);
    case kFileTotalsMember:
      return container(Value::Type::kObject, Place::kFileTotals);
    case kEffortPointsMember:
      return container(Value::Type::kObject, Place::kEffortPoints);
    case kEffortBreakdownMember:
      // The breakdown must exist before its members arrive, as their readers dereference it
      // without a test. With a null member this line is not reached and the breakdown stays empty.
      out_.effort_breakdown.emplace();
      return container(Value::Type::kObject, Place::kEffortBreakdown);
    default:
      break;
  }
  // The one known member without a case of its own is the programming hours.
  return read(read_hours(v, out_.totals.programming_hours));
}

// The index in kRowMembers selects the field: text members and status first, then figures, then
// marks. Marks must be tested before figures, because their indexes also lie above kFirstFigure.
bool DocumentHandler::procedure_member(const Value& v) {
  std::size_t i = known_member(kRowMembers);
  if (i == kNotKnown) return true;
  if (!note_member(i)) return false;
  if (i >= kFirstMark) return read(read_mark(v, row_.*kProcedureMarks[i - kFirstMark].mark));
  if (i >= kFirstFigure) {
    return read(read_figure(v, row_.*kProcedureFigures[i - kFirstFigure].figure));
  }
  switch (i) {
    case 0:
      return read(read_text(v, row_.name));
    case 1:  // null as in a document without it: not compared
      return read(read_optional_text(v, row_.kind));
    case 2:
      return read(read_optional_text(v, row_.module_file));
    case 3:
      return read(read_count(v, row_.status));
    default:
      return read(read_optional_text(v, row_.status_text));
  }
}

bool DocumentHandler::file_member(const Value& v) {
  std::size_t i = known_member(kFileMembers);
  if (i == kNotKnown) return true;
  if (!note_member(i)) return false;
  if (i == 0) return read(read_text(v, file_.label));
  if (i == 1) return read(read_text(v, file_.driver));
  // The counts follow label and driver, so index 2 is the first entry of kFileCounts.
  return read(read_count(v, file_.*kFileCounts[i - 2].count));
}

// The names and fields of a totals object run in parallel, and all three objects write into the
// same out_.totals.
bool DocumentHandler::totals_member(const Value& v) {
  TotalsMembers members = totals_members(place());
  for (std::size_t i = 0; i < members.names.size(); ++i) {
    if (members.names[i] != key_) continue;
    return note_member(i) && read(read_count(v, out_.totals.*members.fields[i]));
  }
  return true;
}

bool DocumentHandler::breakdown_member(const Value& v, Place& opens) {
  std::size_t i = known_member(breakdown_members());
  if (i == kNotKnown) return true;
  if (!note_member(i)) return false;
  if (v.type != Value::Type::kObject) return fail_member(key_, "is not an object");
  // Remembered for the members inside: effort_part_member stores its count under this index, and
  // member_path names the part by it.
  part_ = i;
  opens = i == kFilesScalingMember ? Place::kFilesScaling : Place::kEffortPart;
  return true;
}

bool DocumentHandler::effort_part_member(const Value& v) {
  std::size_t i = known_member(kEffortPartMembers);
  if (i == kNotKnown) return true;
  return note_member(i) && read(read_count(v, out_.effort_breakdown->points[part_]));
}

bool DocumentHandler::files_scaling_member(const Value& v) {
  std::size_t i = known_member(kFilesScalingMembers);
  if (i == kNotKnown) return true;
  if (!note_member(i)) return false;
  BreakdownPoints& breakdown = *out_.effort_breakdown;
  if (i == 1) return read(read_factor(v, breakdown.factor));
  return read(read_count(v, i == 0 ? breakdown.points_before : breakdown.points_after));
}

// Reports the first name, in table order, whose bit is not set. The names must be in the order
// whose indexes were given to note_member.
bool DocumentHandler::none_missing(std::span<const std::string_view> names, std::uint32_t seen) {
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (!(seen & (std::uint32_t{1} << i))) return fail_member(names[i], "is missing");
  }
  return true;
}

// Only the kind and the status text may be absent. Other members must be written, even where their
// value may be null.
bool DocumentHandler::end_procedure_row() {
  std::uint32_t seen = stack_.back().seen;
  for (std::size_t i = 0; i < kRowMembers.size(); ++i) {
    if (i == kKindMember || i == kStatusTextMember) continue;
    if (!(seen & (std::uint32_t{1} << i))) {
      return fail_member(kRowMembers[i], "is missing");
    }
  }
  // A figure or mark may be empty in a row that was not measured. This can be judged only now,
  // since the members may come in any order.
  if (row_.measured()) {
    for (const ProcedureFigureMember& f : kProcedureFigures) {
      if (!(row_.*f.figure)) return fail_member(f.name, "is not an integer");
    }
    for (const ProcedureMarkMember& m : kProcedureMarks) {
      if (!(row_.*m.mark)) return fail_member(m.name, "is not true or false");
    }
  }
  // Leaves row_ moved from, which is harmless because open assigns a fresh row before the next one
  // is read.
  out_.procedures.push_back(std::move(row_));
  return true;
}

bool DocumentHandler::end_file_row() {
  std::uint32_t seen = stack_.back().seen;
  for (std::size_t i = 0; i < kFileMembers.size(); ++i) {
    if (!(seen & (std::uint32_t{1} << i))) return fail_member(kFileMembers[i], "is missing");
  }
  out_.files.push_back(std::move(file_));
  return true;
}

// Makes the checks that need the whole document, then gives each row its own text. The row_text
// must be the text in which the offsets passed to open and close were counted.
bool DocumentHandler::finish(std::string_view row_text) {
  for (std::size_t i = 0; i < kDocumentMembers.size(); ++i) {
    // Members before kProceduresMember are needed in every document, the later ones only in a
    // completed run. The effort breakdown may be absent or null even then.
    bool needed = (i < kProceduresMember || out_.completed) && i != kEffortBreakdownMember;
    if (!needed) continue;
    if (!(document_seen_ & (std::uint32_t{1} << i))) {
      return fail("member " + std::string(kDocumentMembers[i]) + " is missing");
    }
    if (report_member_null_[i]) {
      return fail("member " + std::string(kDocumentMembers[i]) + " is null in a completed run");
    }
  }
  for (std::size_t i = 0; i < out_.procedures.size(); ++i) {
    out_.procedures[i].as_written =
        row_text.substr(procedure_spans_[i].at, procedure_spans_[i].size);
  }
  for (std::size_t i = 0; i < out_.files.size(); ++i) {
    out_.files[i].as_written = row_text.substr(file_spans_[i].at, file_spans_[i].size);
  }
  return true;
}

}  // namespace quantor
