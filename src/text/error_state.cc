/*
 * Keeps an error code and its fixed-width text in step: set() pads the code's message to 80
 * characters, and reset() restores code 0 with blanks.
 */
#include "text/error_state.h"

#include "text/text.h"

namespace quantor {

const char* error_message(std::int16_t code) {
  switch (code) {
    case kFileNotFound:
      return "File Not Found";
    case kPathNotFound:
      return "Path Not Found";
    case kTooManyOpenFiles:
      return "Too Many Open Files";
    case kAccessDenied:
      return "Access Denied";
    case kInsufficientMemory:
      return "Insufficient Memory";
    case kEntryNotFound:
      return "Entry Not Found";
    case kRecordNotAvailable:
      return "Record Not Available";
    case kFileNotOpen:
      return "File Not Open";
    case kFileAlreadyOpen:
      return "File Already Open";
    default:
      return "";
  }
}

void ErrorState::reset() {
  code = kNoError;
  text.assign(kErrorTextWidth, ' ');
}

void ErrorState::set(std::int16_t error_code) {
  code = error_code;
  // A code without a message is still stored, with a blank text, so success must be judged by the
  // code.
  text = fixed_text(error_message(error_code), kErrorTextWidth);
}

}  // namespace quantor
