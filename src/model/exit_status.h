// The exit statuses of the program.
#ifndef QUANTOR_MODEL_EXIT_STATUS_H_
#define QUANTOR_MODEL_EXIT_STATUS_H_

namespace quantor {

constexpr int kExitSuccess = 0;  // the application was measured
constexpr int kExitUsage = 2;    // a command-line error, or the main program file cannot be opened
constexpr int kExitFatal = 6;    // a fatal stop, a failed output, or the run ended at a trace pause

}  // namespace quantor

#endif  // QUANTOR_MODEL_EXIT_STATUS_H_
