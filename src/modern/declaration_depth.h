// The declaration depth of a reading of Windows-era sources.
#ifndef QUANTOR_MODERN_DECLARATION_DEPTH_H_
#define QUANTOR_MODERN_DECLARATION_DEPTH_H_

#include <string>

#include "model/run_state.h"
#include "scan/keywords.h"
#include "text/text.h"

namespace quantor {

// The depth of declaration structures (CLASS, INTERFACE, MAP at the top;
// GROUP, QUEUE, RECORD and MODULE( inside), kept line by line: headers are
// seen only at depth 0, so method prototypes inside a CLASS and the
// prototypes of a MAP are never headers.
class DeclarationDepth {
 public:
  int value() const { return depth_; }
  // Updates the depth for a normalised, non-blank line: its label and tokens.
  void update(const ReaderState& line) {
    const std::string& token = line.token_list[0];
    if (depth_ == 0) {
      // Each keyword begins with its first letter: most lines are passed at that.
      const char first = token.empty() ? ' ' : token[0];
      if ((first == 'M' && compare(token, "MAP") == 0) ||
          (first == 'C' && line.labelled() && is_keyword(token, "CLASS")) ||
          (first == 'I' && line.labelled() && is_keyword(token, "INTERFACE"))) {
        depth_ = 1;
      }
      return;
    }
    if (opens_structure(token)) {
      ++depth_;
    } else if (is_closer(token)) {
      --depth_;
      if (depth_ > 0 && is_closer(line.token_list[1])) --depth_;
    }
  }
  static bool opens_structure(const std::string& token) {
    // Each keyword begins with its first letter: most lines are passed at that.
    switch (token.empty() ? ' ' : token[0]) {
      case 'C':
        return is_keyword(token, "CLASS");
      case 'I':
        return is_keyword(token, "INTERFACE");
      case 'G':
        return is_keyword(token, "GROUP");
      case 'Q':
        return is_keyword(token, "QUEUE");
      case 'R':
        return is_keyword(token, "RECORD");
      case 'M':
        return is_keyword(token, "MAP") || begins_with(token, "MODULE(");
      default:
        return false;
    }
  }

 private:
  int depth_ = 0;
};

}  // namespace quantor

#endif  // QUANTOR_MODERN_DECLARATION_DEPTH_H_
