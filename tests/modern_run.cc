/*
 * Runs the program over files held in a new in-memory platform for each call; has_line matches any
 * line's tail, not necessarily its start.
 */
#include "modern_run.h"

#include "text/memory_platform.h"

namespace quantor::testing {

RunResult run_modern(const Files& files, std::vector<std::string> words) {
  MemoryPlatform platform;
  for (const auto& [name, text] : files)
    platform.add_file(name, crlf(text));
  return run_in_memory(words, platform);
}

bool has_line(const std::string& output, const std::string& line) {
  return output.find(line + "\r\n") != std::string::npos;
}

}  // namespace quantor::testing
