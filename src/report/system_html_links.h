// The parts of a system's page that show how its applications hang
// together: the picture of the links with a table of the same numbers, and
// what the matching of the imports found (the imports not found where they
// are declared, the module files outside the system, the names defined more
// than once).
#ifndef QUANTOR_REPORT_SYSTEM_HTML_LINKS_H_
#define QUANTOR_REPORT_SYSTEM_HTML_LINKS_H_

#include <string>

#include "model/measured_system.h"

namespace quantor {

// The id of application `a`'s part of the page ("a1" for the first), and
// the prefix of the ids within it ("a1-").
std::string application_id(ApplicationIndex a);
std::string application_prefix(ApplicationIndex a);

// A link to the section `section` of application `a` (its whole part when
// `section` is empty), the application's name as its text.
std::string application_link(const MeasuredSystem& system, ApplicationIndex a,
                             const char* section = "");

// Appends the section of the links: the applications as boxes in
// command-line order, an arrow from A to C for each link, labelled with its
// number of procedures, and beside it the table of the links.
void append_links_section(std::string& out, const MeasuredSystem& system);

// Appends the section on the matching: the system's messages, the module
// files outside the system and the names defined more than once.
void append_matching_section(std::string& out, const MeasuredSystem& system);

}  // namespace quantor

#endif  // QUANTOR_REPORT_SYSTEM_HTML_LINKS_H_
