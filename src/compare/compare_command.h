// The comparison of two measurements as a command: two JSON documents that
// earlier runs wrote, read from files, compared, and the comparison written.
#ifndef QUANTOR_COMPARE_COMPARE_COMMAND_H_
#define QUANTOR_COMPARE_COMPARE_COMMAND_H_

#include <string>

#include "text/console.h"
#include "text/platform.h"

namespace quantor {

enum class ComparisonFormat { kText, kJson, kHtml };

// Reads the files `old_name` and `new_name` through `platform` (nothing
// else), compares them and writes the comparison to `output`. When a file
// cannot be read or is no document of this program, writes nothing to
// `output` and one line to `errors`: "quantor: NAME: " and the reason (the
// file's error, or what the document reader found). Returns true when the
// comparison was written.
bool compare_documents(Platform& platform, const std::string& old_name, const std::string& new_name,
                       ComparisonFormat format, Console& output, Console& errors);

}  // namespace quantor

#endif  // QUANTOR_COMPARE_COMPARE_COMMAND_H_
