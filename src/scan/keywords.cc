#include "scan/keywords.h"

#include "text/text.h"

namespace quantor {

bool is_code_line(std::string_view line) {
  return compare(skip_white_space(line), "CODE") == 0;
}

bool starts_procedure(std::string_view token) {
  return begins_with(token, "PROCED") || begins_with(token, "FUNCTI");
}

bool is_closer(std::string_view token) {
  return compare(token, ".") == 0 || compare(token, "END") == 0;
}

}  // namespace quantor
