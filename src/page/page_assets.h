// The page's style sheet and script (page.css and page.js beside this file),
// put into the program when it is built.
#ifndef QUANTOR_PAGE_PAGE_ASSETS_H_
#define QUANTOR_PAGE_PAGE_ASSETS_H_

namespace quantor {

extern const char kPageStyle[];
extern const char kPageScript[];

}  // namespace quantor

#endif  // QUANTOR_PAGE_PAGE_ASSETS_H_
