#include "text/line_reader.h"

#include "text/text.h"

namespace quantor {

namespace {
constexpr char kCtrlZ = 0x1A;
}

void TextFile::open(std::string_view name, Platform& platform, ErrorState& error) {
  error.clear();
  if (open_) {
    error.set(kFileAlreadyOpen);
    return;
  }
  std::size_t blank = name.find(' ');
  if (blank != std::string_view::npos) name = name.substr(0, blank);
  std::int16_t code = platform.read_shared(upper(name), data_);
  if (code != kNoError) {
    data_.reset();
    error.set(code);
    return;
  }
  open_ = true;
  position_ = 0;
}

bool TextFile::read_next(std::string& record, ErrorState& error) {
  error.clear();
  if (!open_) {
    error.set(kFileNotOpen);
    return false;
  }
  const std::string& data = *data_;
  if (position_ >= data.size()) {
    error.set(kRecordNotAvailable);
    return false;
  }
  record.assign(kRecordSize, ' ');
  if (data[position_] == kCtrlZ) {
    error.set(kRecordNotAvailable);
    return false;
  }
  std::size_t stored = 0;
  while (stored < kRecordSize && position_ < data.size()) {
    char c = data[position_];
    if (c == kCtrlZ) break;
    if (c == '\n') {
      ++position_;
      break;
    }
    if (c == '\r' && position_ + 1 < data.size() && data[position_ + 1] == '\n') {
      position_ += 2;
      break;
    }
    ++position_;
    if (c == '\t') {
      stored += 8 - stored % 8;  // the record is already blank there
    } else {
      record[stored++] = c;
    }
  }
  return true;
}

bool TextFile::at_end(ErrorState& error) const {
  error.clear();
  if (!open_) {
    error.set(kFileNotOpen);
    return true;
  }
  return position_ >= data_->size() || (*data_)[position_] == kCtrlZ;
}

void TextFile::close(ErrorState& error) {
  error.clear();
  if (!open_) {
    error.set(kFileNotOpen);
    return;
  }
  open_ = false;
  data_.reset();
  position_ = 0;
}

}  // namespace quantor
