// quantor: sizes a Clarion application and writes its report to standard output.
#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

#include "driver/run.h"
#include "model/exit_status.h"
#include "text/console.h"
#include "text/system_platform.h"

int main(int argc, char** argv) {
  // A closed pipe is seen as a failed write, so that the run can end quietly.
#ifdef SIGPIPE
  std::signal(SIGPIPE, SIG_IGN);
#endif
  std::vector<std::string> words(argv + 1, argv + argc);
  quantor::SystemPlatform platform;
  quantor::StdoutConsole console;
  quantor::StderrConsole errors;
  int status = quantor::run(words, platform, console, {}, &errors);
  console.flush();
  if (console.failed()) {
    if (console.pipe_closed()) {
#ifdef SIGPIPE
      std::signal(SIGPIPE, SIG_DFL);
      std::raise(SIGPIPE);
#endif
      return quantor::kExitFatal;  // Windows has no signal for it
    }
    std::fprintf(stderr, "quantor: cannot write %s: %s\n", quantor::output_name(words).c_str(),
                 console.failure().c_str());
    return quantor::kExitFatal;
  }
  return status;
}
