// The reader of the JSON documents that runs with --json write, for the
// comparison of two measurements.
#ifndef QUANTOR_COMPARE_DOCUMENT_READER_H_
#define QUANTOR_COMPARE_DOCUMENT_READER_H_

#include <cstddef>
#include <string>
#include <string_view>

#include "compare/measurement.h"

namespace quantor {

// Containers nest at most this deep in a document that is read (the program
// writes three levels: the document, a table, a row).
inline constexpr std::size_t kMaxDocumentDepth = 64;

// Reads `bytes` as one document of this program. Returns true with
// `measurement` filled, rows sorted by name (rows of one name, which a MAP
// that names a procedure twice or two local FILEs of one label give, in
// document order); else false with `fault` saying, in one line, why they are
// not: not JSON (with the byte offset of the first fault), JSON that is no
// document of quantor (a member that the comparison needs is missing, of the
// wrong type, out of range or written twice in one object: the member is
// named), nesting deeper than kMaxDocumentDepth. Members that this version
// does not know are passed over (and kept in the rows' as_written). The
// measurement keeps `bytes` (its rows' as_written point into them) and needs
// little memory beside them; a lack of memory is a fault too, never a crash.
bool read_measurement(std::string bytes, Measurement& measurement, std::string& fault);

// The same reading with the reference parser alone, slower: read_measurement
// leaves a document to it whenever its quick parser meets a fault of syntax
// or a text that the two might read differently, so the two readings give
// the same measurement and the same fault for every text. Here the rows'
// as_written are compact JSON that the reading recorded.
bool read_measurement_by_reference(std::string_view bytes, Measurement& measurement,
                                   std::string& fault);

}  // namespace quantor

#endif  // QUANTOR_COMPARE_DOCUMENT_READER_H_
