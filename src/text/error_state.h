// The result of the last file or table operation: an error code (0 = success)
// and its 80-character error text.
#ifndef QUANTOR_TEXT_ERROR_STATE_H_
#define QUANTOR_TEXT_ERROR_STATE_H_

#include <cstdint>
#include <string>

namespace quantor {

// The codes that file and table operations produce.
enum ErrorCode : std::int16_t {
  kNoError = 0,
  kFileNotFound = 2,
  kPathNotFound = 3,
  kTooManyOpenFiles = 4,
  kAccessDenied = 5,
  kInsufficientMemory = 8,
  kEntryNotFound = 30,
  kRecordNotAvailable = 33,
  kFileNotOpen = 37,
  kFileAlreadyOpen = 52,
};

constexpr std::size_t kErrorTextWidth = 80;

// The message of a code ("File Not Found"), empty for 0 and unknown codes.
const char* error_message(std::int16_t code);

struct ErrorState {
  std::int16_t code = kNoError;
  std::string text = std::string(kErrorTextWidth, ' ');

  // Code 0 and 80 blanks: what every operation sets before it starts. This
  // runs for every line read: nothing to do when already clear (code 0 always
  // goes with a blank text).
  void clear() {
    if (code != kNoError || text.size() != kErrorTextWidth) reset();
  }
  // The code and its message, blank padded to 80 characters.
  void set(std::int16_t error_code);

 private:
  void reset();
};

}  // namespace quantor

#endif  // QUANTOR_TEXT_ERROR_STATE_H_
