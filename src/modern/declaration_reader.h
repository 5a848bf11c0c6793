// The declarations reading of one Windows-era file: what its MAPs and global
// classes declare, in order, read silently with a reader of its own. A
// reading depends only on the bytes of its files (and on which names of
// module entries have a .CLW file beside them), so it can be made ahead, a
// long module in parts; the run then turns what each file declares into rows
// and modules, file after file.
#ifndef QUANTOR_MODERN_DECLARATION_READER_H_
#define QUANTOR_MODERN_DECLARATION_READER_H_

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "model/run_state.h"
#include "modern/equates.h"
#include "modern/modern_reader.h"
#include "text/parts_ahead.h"
#include "text/platform.h"

namespace quantor {

// A module as a MODULE('...') entry names it: the module file as it is
// stored (upper case, at most 63 characters, not padded) and the status of
// the rows it declares (0 a source module, 97 internal, 99 no source).
struct ModuleEntry {
  std::string file;
  std::int16_t status = kStatusScanned;
};

// Where a module entry stands, and so how a name without extension is taken.
enum class EntryPlace {
  kMap,             // in a MAP: NAME.CLW when that file opens, else no source
  kClassAttribute,  // a CLASS's MODULE attribute: always NAME.CLW
};

// The module named by the MODULE( entry of `line` (upper case): the text
// between the first quote after "MODULE(" and the next one (with no closing
// quote, the rest of the line without trailing blanks). %CLAPFX%CLA gives 97;
// an empty name, one beginning with "%" or holding a blank, or an extension
// other than CLW, CLA or INC give 99. Reads `platform` for a name without
// extension in a MAP.
ModuleEntry module_entry(Platform& platform, std::string_view line, EntryPlace place);

// One declaration that the declarations reading of a file meets.
struct Declared {
  enum Kind {
    kModule,          // a MODULE entry of a MAP: the prototypes after it belong to it
    kOutsideModules,  // the entry's END, or the MAP's: they belong to the file read
    kPrototype,       // a prototype of a MAP
    kClass,           // a global class with a method prototype
  };
  Kind kind = kPrototype;
  std::string name;        // of a prototype or a class
  bool has_entry = false;  // a class with a MODULE attribute
  ModuleEntry entry;       // of kModule, and of a class with a MODULE attribute
};
using FileDeclared = std::vector<Declared>;  // what one file declares, in order

// What the declarations reading of a module file, or of a part of it, met.
struct DeclaredPart {
  FileDeclared declared;
  // The index in the part's next starts of the start where the reading
  // stopped, if it did.
  std::optional<std::size_t> stopped_at;
  PartIncludes includes;  // the include files it opened
  // The EQUATEs delivered before the first procedure header (of the first
  // part), and the labels that a later part looked for there.
  EquateScope top_equates;
  std::vector<std::string> assumed_equates;
};

// Adds the reading of the part after `whole`, which began where `whole`
// stopped, to `whole`; false (and `whole` unchanged) when the part may not
// follow it: the include files it opened depend on those opened before, or a
// directive of it read a label that an EQUATE before it defines.
bool join_declared(DeclaredPart& whole, DeclaredPart&& next);

// Which lines of an include file may matter to a declarations reading: when
// the file holds none of them, its lines are passed over unread, and its
// EQUATEs (a file passed over holds no directive, so it delivers every line)
// are defined as its lines would have defined them.
struct QuietInclude {
  bool at_top = false;     // none can matter at the top, before the first header
  bool only_maps = false;  // none can open a MAP
  // Its EQUATE lines, in order (null: none).
  std::shared_ptr<const EquateList> equates;
};

// The include files looked at by the declarations readings of a run, each
// once (the readings on worker threads share them).
class QuietIncludes {
 public:
  // `file` is the include file's handle at its top.
  QuietInclude of(const std::string& name, const TextFile& file);

 private:
  std::mutex mutex_;
  std::unordered_map<std::string, QuietInclude> files_;  // by include name
};

class DeclarationReader {
 public:
  // Reads through `state`, which it changes (the reader's line and tokens,
  // names and error) and which writes nothing and adds no points; looks at
  // include files in `quiet` (null: in a set of its own).
  explicit DeclarationReader(ReadingState& state, QuietIncludes* quiet = nullptr);

  // The first MAP of the main file, and in `main_equates` the EQUATEs that
  // the main file delivers before its first procedure header or its main
  // CODE line, which every other module sees.
  FileDeclared first_map(const std::string& file, EquateTable& main_equates);

  // Every MAP of a module file, and its global classes; a module other than
  // the main file sees `main_equates`. A part after the first begins at a
  // procedure header after the file's first, and the reading of a part stops
  // at the start of a later one where it reaches it as that part began: on a
  // line of the file itself, after the first header, no MAP or class open
  // (and at depth 0 where the procedure headers are followed).
  DeclaredPart module(const std::string& file, bool main, const ModulePart& part = {},
                      std::shared_ptr<const EquateTable> main_equates = nullptr);

 private:
  struct OpenClass;

  bool next_normalised(bool only_maps = false, bool at_top = false);
  bool follows_headers_after(bool in_source_only);
  void met_method(OpenClass& open_class, FileDeclared& declared);
  bool read_map_line(int& depth, FileDeclared& declared);

  ReadingState& state_;
  ModernReader reader_;
  PartStops* stops_ = nullptr;  // where the reading of a part may stop at the next line
  // What the next line is read for (set by next_normalised for the pass-over).
  bool only_maps_ = false;
  bool at_top_ = false;
  QuietIncludes own_quiet_;
  QuietIncludes& quiet_;
};

}  // namespace quantor

#endif  // QUANTOR_MODERN_DECLARATION_READER_H_
