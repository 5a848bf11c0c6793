// The platform of a real run: files on disk, the local time of day and the
// controlling terminal (the console on Windows), and the process's standard
// output. One implementation per system: system_platform_posix.cc and
// system_platform_windows.cc.
#ifndef QUANTOR_TEXT_SYSTEM_PLATFORM_H_
#define QUANTOR_TEXT_SYSTEM_PLATFORM_H_

#include <string>
#include <string_view>

#include "text/platform.h"

namespace quantor {

class SystemPlatform : public Platform {
 public:
  // POSIX: resolves `name` part by part: each part is looked up exactly first,
  // then without regard to ASCII letter case (the first such entry in byte
  // order). A drive designator ("C:") cannot be resolved here and gives 3.
  // Windows: the name is handed to the file system as its bytes (the ANSI
  // functions), which finds it whatever its letter case; a drive designator
  // names a drive. Either way the file is opened read-only (on Windows shared
  // for reading and writing, so that a source open in an editor can be read).
  std::int16_t read_file(std::string_view name, std::string& contents) override;

  std::int32_t clock_value() override;

  // Reads one key from the controlling terminal (the console on Windows),
  // without echo; its settings are restored afterwards, also when a signal
  // (a console control event such as Ctrl+C) ends the process while it waits.
  // Without a controlling terminal or console: Key::kNoTerminal.
  Key read_key() override;

  bool ask_end_run() override;
};

// Standard output of the process, as the console sink writes it.

// Readies standard output for raw bytes (on Windows it is put in binary mode,
// so that "\r\n" arrives as the same two bytes as on POSIX) and tells whether
// it is a terminal (a console on Windows).
bool prepare_standard_output();

// What a failed write of standard output reports.
struct OutputFailure {
  bool pipe_closed = false;  // the reading end of a pipe has gone
  std::string reason;        // as the operating system words it
};

// Writes all of `bytes` to standard output; false when a write fails, with
// `failure` filled.
bool write_standard_output(std::string_view bytes, OutputFailure& failure);

}  // namespace quantor

#endif  // QUANTOR_TEXT_SYSTEM_PLATFORM_H_
