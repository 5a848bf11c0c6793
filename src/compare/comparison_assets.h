// What the comparison's page adds to the style sheet and script of every
// page (comparison_page.css and comparison_page.js beside this file), put
// into the program when it is built.
#ifndef QUANTOR_COMPARE_COMPARISON_ASSETS_H_
#define QUANTOR_COMPARE_COMPARISON_ASSETS_H_

namespace quantor {

extern const char kComparisonStyle[];
extern const char kComparisonScript[];

}  // namespace quantor

#endif  // QUANTOR_COMPARE_COMPARISON_ASSETS_H_
