// Text from the sources written into an HTML page.
#ifndef QUANTOR_PAGE_HTML_ESCAPE_H_
#define QUANTOR_PAGE_HTML_ESCAPE_H_

#include <string>
#include <string_view>

namespace quantor {

// Appends `bytes` to `out` as HTML text, safe inside an element and inside a
// quoted attribute value: "&", "<", ">", '"' and "'" as character references;
// bytes 128 to 255 as the Latin-1 characters U+0080 to U+00FF they are, in
// UTF-8 (as the JSON document reads them); the control characters that an
// HTML page cannot hold as they are (bytes 0 to 31 but TAB and LF, and byte
// 127) as the visible Unicode pictures of control characters (U+2400 to
// U+241F, U+2421), so that nothing of the source text is lost or hidden.
// Every text from the sources goes through this one function.
void append_html_text(std::string& out, std::string_view bytes);

// The same, as a new string.
std::string html_text(std::string_view bytes);

}  // namespace quantor

#endif  // QUANTOR_PAGE_HTML_ESCAPE_H_
