// The two JSON parsers that hand a document's values to the document
// reader's handler: a quick one for the documents that read well, and the
// reference one, whose words every fault of syntax carries.
#ifndef QUANTOR_COMPARE_DOCUMENT_PARSE_H_
#define QUANTOR_COMPARE_DOCUMENT_PARSE_H_

#include <string>
#include <string_view>

#include "compare/document_handler.h"

namespace quantor {

// How a quick parse ended.
enum class QuickParseEnd {
  kParsed,     // the whole text, every value handed over
  kRefused,    // the handler refused a value (its fault says why)
  kReference,  // the reference parser must read this text: a fault of syntax,
               // or a text that the two parsers might read differently
};

// Hands the values of `text` to `handler`, each row's offsets being offsets
// of `text` itself. Accepts only what the reference parser accepts, with the
// same values in the same order; for anything else, and before the first
// value the reference parser would not hand over, it ends with kReference.
QuickParseEnd parse_quickly(std::string_view text, DocumentHandler& handler);

// Hands the values of `text` to `handler` with the reference parser and
// records each row, as compact JSON, at the end of `recording`, which the
// rows' offsets are offsets of. A fault of syntax is handed to the handler as
// "not JSON: <the parser's words> at byte offset <n>". Returns false when the
// parse stopped.
bool parse_for_reference(std::string_view text, DocumentHandler& handler, std::string& recording);

}  // namespace quantor

#endif  // QUANTOR_COMPARE_DOCUMENT_PARSE_H_
