// The platform of a real run: files on disk, the local time of day and the
// controlling terminal.
#ifndef QUANTOR_TEXT_SYSTEM_PLATFORM_H_
#define QUANTOR_TEXT_SYSTEM_PLATFORM_H_

#include "text/platform.h"

namespace quantor {

class SystemPlatform : public Platform {
 public:
  // Resolves `name` part by part: each part is looked up exactly first, then
  // without regard to ASCII letter case (the first such entry in byte order).
  // A drive designator ("C:") cannot be resolved here and gives 3. The file is
  // opened read-only.
  std::int16_t read_file(std::string_view name, std::string& contents) override;

  std::int32_t clock_value() override;

  // Reads one key from the controlling terminal, without echo; the terminal's
  // settings are restored afterwards, also when a signal ends the process
  // while it waits. Without a controlling terminal: Key::kNoTerminal.
  Key read_key() override;

  bool ask_end_run() override;
};

}  // namespace quantor

#endif  // QUANTOR_TEXT_SYSTEM_PLATFORM_H_
