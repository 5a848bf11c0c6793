#include "text/line_reader.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

#include "text/text.h"

namespace quantor {

namespace {

constexpr char kCtrlZ = 0x1A;

// The bytes that end a run of ordinary bytes: LF, CR, TAB and Ctrl-Z.
struct SpecialBytes {
  bool table[256] = {};
  constexpr SpecialBytes() {
    table[static_cast<unsigned char>('\n')] = true;
    table[static_cast<unsigned char>('\r')] = true;
    table[static_cast<unsigned char>('\t')] = true;
    table[static_cast<unsigned char>(kCtrlZ)] = true;
  }
};
constexpr SpecialBytes kSpecial;

// The position of the first byte below 0x20 from `from` on, or `limit`.
std::size_t first_control_byte(const char* bytes, std::size_t from, std::size_t limit) {
  // Eight bytes at a time: (w - 0x20..) & ~w & 0x80.. has a high bit set in
  // the first byte below 0x20, and none in the bytes before it (on a
  // little-endian machine, where they are the word's low bytes).
  std::size_t end = from;
  constexpr bool kLittleEndian = std::endian::native == std::endian::little;
  for (; kLittleEndian && end + 8 <= limit; end += 8) {
    std::uint64_t word;
    std::memcpy(&word, bytes + end, sizeof word);
    std::uint64_t low = (word - 0x2020202020202020ULL) & ~word & 0x8080808080808080ULL;
    if (low != 0) return end + static_cast<std::size_t>(std::countr_zero(low)) / 8;
  }
  while (end < limit && static_cast<unsigned char>(bytes[end]) >= 0x20)
    ++end;
  return end;
}

}  // namespace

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
  // Ordinary bytes are copied a run at a time; LF, CR, TAB and Ctrl-Z are
  // looked at one by one.
  const char* bytes = data.data();
  const std::size_t size = data.size();
  std::size_t stored = 0;
  while (stored < kRecordSize && position_ < size) {
    std::size_t run = 0;
    std::size_t limit = std::min(kRecordSize - stored, size - position_);
    const unsigned char* from = reinterpret_cast<const unsigned char*>(bytes + position_);
    while (run < limit && !kSpecial.table[from[run]])
      ++run;
    if (run > 0) {
      record.replace(stored, run, bytes + position_, run);
      stored += run;
      position_ += run;
      continue;
    }
    char c = bytes[position_];
    if (c == kCtrlZ) break;
    if (c == '\n') {
      ++position_;
      break;
    }
    if (c == '\r' && position_ + 1 < size && bytes[position_ + 1] == '\n') {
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
  last_length_ = stored;
  return true;
}

bool TextFile::read_whole(std::string& line, ErrorState& error) {
  error.clear();
  if (!open_) {
    error.set(kFileNotOpen);
    return false;
  }
  const std::string& data = *data_;
  if (position_ >= data.size() || data[position_] == kCtrlZ) {
    error.set(kRecordNotAvailable);
    return false;
  }
  line.clear();
  const std::size_t size = data.size();
  const char* bytes = data.data();
  // Most lines hold no byte below 0x20 but their line end: they are taken in
  // one piece.
  std::size_t end = first_control_byte(bytes, position_, size);
  if (end == size || bytes[end] == '\n' ||
      (bytes[end] == '\r' && end + 1 < size && bytes[end + 1] == '\n')) {
    line.assign(bytes + position_, end - position_);
    position_ = end == size ? size : end + (bytes[end] == '\n' ? 1 : 2);
    last_length_ = line.size();
    return true;
  }
  while (position_ < size) {
    std::size_t run = position_;
    while (run < size && !kSpecial.table[static_cast<unsigned char>(data[run])])
      ++run;
    line.append(data, position_, run - position_);
    position_ = run;
    if (position_ == size) break;
    char c = data[position_];
    if (c == kCtrlZ) break;
    if (c == '\n') {
      ++position_;
      break;
    }
    if (c == '\r' && position_ + 1 < size && data[position_ + 1] == '\n') {
      position_ += 2;
      break;
    }
    ++position_;
    if (c == '\t') {
      line.append(8 - line.size() % 8, ' ');
    } else {
      line += c;
    }
  }
  last_length_ = line.size();
  return true;
}

bool TextFile::read_view(std::string_view& line, std::string& expanded, ErrorState& error) {
  error.clear();
  if (!open_) {
    error.set(kFileNotOpen);
    return false;
  }
  const std::string& data = *data_;
  const std::size_t size = data.size();
  if (position_ >= size || data[position_] == kCtrlZ) {
    error.set(kRecordNotAvailable);
    return false;
  }
  // The line ends at LF, at CR LF, before a Ctrl-Z or at the end of the
  // data; a CR alone stays in it.
  std::size_t end = first_control_byte(data.data(), position_, size);
  for (; end < size; ++end) {
    const char c = data[end];
    if (!kSpecial.table[static_cast<unsigned char>(c)]) continue;
    if (c == '\n' || c == kCtrlZ || (c == '\r' && end + 1 < size && data[end + 1] == '\n')) break;
    if (c == '\t') {
      if (!read_whole(expanded, error)) return false;
      line = expanded;
      return true;
    }
  }
  line = std::string_view(data).substr(position_, end - position_);
  if (end < size && data[end] != kCtrlZ) end += data[end] == '\n' ? 1 : 2;
  position_ = end;
  last_length_ = line.size();
  return true;
}

bool TextFile::peek_plain_line(PlainLine& line) const {
  if (!open_) return false;
  const std::string& data = *data_;
  const std::size_t size = data.size();
  const std::size_t limit = std::min(size, position_ + kRecordSize);
  const char* bytes = data.data();
  std::size_t end = first_control_byte(bytes, position_, limit);
  if (end - position_ >= kRecordSize) return false;
  std::size_t next = end;
  if (end < size) {
    if (bytes[end] == '\n') {
      next = end + 1;
    } else if (bytes[end] == '\r' && end + 1 < size && bytes[end + 1] == '\n') {
      next = end + 2;
    } else {
      return false;
    }
  } else if (end == position_) {
    return false;  // no byte left
  }
  line.text = std::string_view(bytes + position_, end - position_);
  line.next_position = next;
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
