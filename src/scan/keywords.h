// The keyword tests on lines and tokens that more than one scanner makes.
#ifndef QUANTOR_SCAN_KEYWORDS_H_
#define QUANTOR_SCAN_KEYWORDS_H_

#include <string_view>

namespace quantor {

// The rules a piece follows where the classic sources and the Windows-era
// ones (--modern) differ.
enum class RuleSet { kClassic, kModern };

// True when `line`, left-justified, is the one word CODE (a comment behind it
// prevents the match).
bool is_code_line(std::string_view line);

// True when `token` begins a procedure header: PROCED or FUNCTI.
bool starts_procedure(std::string_view token);

// True when `token` closes a structure: "." or END.
bool is_closer(std::string_view token);

// True when `token` is the keyword `keyword` with or without attributes: it
// equals it, or begins with it followed directly by "(" or ","
// (CLASS(WINDOWMANAGER) and CLASS,TYPE are CLASS; CLASSIC is not).
bool is_keyword(std::string_view token, std::string_view keyword);

// True when `line` (upper case) holds, anywhere, a word that can open a
// structure or an extent at depth 0: PROCED or FUNCTI (a header, and the
// generator's phrase), CODE, MAP, CLASS or INTERFACE, and with `file_too`
// FILE. One pass over the line, each word looked for where its first letter
// stands.
bool holds_structure_word(std::string_view line, bool file_too);

}  // namespace quantor

#endif  // QUANTOR_SCAN_KEYWORDS_H_
