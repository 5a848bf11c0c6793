// The page's section on how the estimate was reached: what raised the effort
// points, what the estimate assumes in this run's figures, and the fields
// that recompute the hours with another rate or scaling.
#ifndef QUANTOR_REPORT_HTML_ESTIMATE_H_
#define QUANTOR_REPORT_HTML_ESTIMATE_H_

#include <cstdint>
#include <string>

#include "model/measured_application.h"
#include "page/html_page.h"

namespace quantor {

// The number of distinct labels among the rows of the files table, compared
// without their blanks and regardless of case (as the language reads
// labels); the JSON document gives it as files_scaling.distinct_labels.
std::int16_t distinct_file_labels(const MeasuredApplication& measured);

// `points` as person-days of `hours_per_day` hours at 80 points an hour, to
// one decimal, truncated as the report truncates: "1.7".
std::string person_days_text(std::int32_t points, int hours_per_day = 8);

// Appends the body of the estimate section (the caller has opened it): the
// table of the parts, what the estimate assumes and the fields to adjust it.
void append_estimate_body(std::string& out, const MeasuredApplication& measured,
                          const PagePlace& place);

}  // namespace quantor

#endif  // QUANTOR_REPORT_HTML_ESTIMATE_H_
