#include "scan/read_ahead.h"

#include <algorithm>
#include <new>
#include <system_error>
#include <utility>

#include "scan/keywords.h"
#include "scan/normaliser.h"
#include "scan/source_reader.h"
#include "text/error_state.h"
#include "text/text.h"

namespace quantor {

std::vector<std::size_t> find_part_starts(
    std::string_view bytes, std::size_t part_bytes,
    const std::function<bool(std::size_t, std::string_view)>& is_start) {
  std::vector<std::size_t> starts;
  if (part_bytes == 0 || bytes.size() < 2 * part_bytes) return starts;
  std::size_t at = bytes.find('\n', part_bytes - 1);  // the line end before the first start
  while (at != std::string_view::npos && at + 1 < bytes.size()) {
    std::size_t start = at + 1;
    at = bytes.find('\n', start);
    std::string_view line =
        at == std::string_view::npos ? bytes.substr(start) : bytes.substr(start, at - start);
    if (!is_start(start, line)) continue;
    starts.push_back(start);
    if (bytes.size() - start < 2 * part_bytes) break;  // what follows is one part
    at = bytes.find('\n', start + part_bytes - 1);
  }
  return starts;
}

std::vector<std::size_t> part_starts(const TextFile& file, std::size_t part_bytes) {
  TextFile probe = file;
  std::string line(kRecordSize, ' ');
  std::string label;
  TokenList tokens;
  return find_part_starts(file.bytes(), part_bytes, [&](std::size_t start, std::string_view text) {
    char first = text.empty() ? '\n' : text[0];
    if (first == ' ' || first == '!' || static_cast<unsigned char>(first) < 0x20) return false;
    probe.seek(start);
    TextFile::PlainLine plain;
    if (!probe.peek_plain_line(plain)) return false;
    std::fill(line.begin(), line.end(), ' ');
    upper_copy(plain.text, line.data());
    if (!delivered_as_read(trim(std::string_view(line).substr(0, plain.text.size())))) {
      return false;
    }
    cut_line(line, label, tokens, 1);
    return starts_procedure(tokens[0]);
  });
}

bool join_part(ModuleReading& reading, ModuleReading& next) {
  if (!reading.code_line) return false;
  for (const auto& entry : next.headers) {
    if (reading.headers.count(entry.first) != 0) return false;
  }
  const std::size_t output = reading.output.size();
  const std::size_t messages = reading.messages.size();
  const std::int32_t points = reading.end.effort_points;
  const bool generated = reading.end.generated;
  auto move_on = [&](ReadingMark& mark) {
    mark.output_end += output;
    mark.messages_end += messages;
    mark.effort_points = wrap32(static_cast<std::int64_t>(mark.effort_points) + points);
    mark.generated = mark.generated || generated;
    if (mark.counted) {
      CountedProcedure& counted = *mark.counted;
      counted.output_end += output;
      counted.messages_end += messages;
      counted.generated = counted.generated || generated;
      for (CountedFile& file : counted.files) {
        file.output_end += output;
        file.messages_end += messages;
      }
    }
  };
  for (auto& entry : next.headers) {
    move_on(entry.second);
    reading.headers.emplace(entry.first, std::move(entry.second));
  }
  move_on(next.end);
  reading.end = std::move(next.end);
  reading.fatal = next.fatal;
  reading.output += next.output;
  reading.messages.insert(reading.messages.end(), std::make_move_iterator(next.messages.begin()),
                          std::make_move_iterator(next.messages.end()));
  return true;
}

ReadAhead::ReadAhead(const ReadingInputs& inputs, std::vector<std::string> file_names,
                     unsigned threads, std::size_t part_bytes)
    : inputs_(inputs), part_bytes_(part_bytes), files_(file_names.size()) {
  for (std::size_t i = 0; i < file_names.size(); ++i) {
    files_[i].file_name = std::move(file_names[i]);
    index_.emplace(files_[i].file_name, i);
    tasks_.push_back(Task{i, 0});
  }
  try {
    for (unsigned t = 0; t < threads; ++t)
      workers_.emplace_back([this] { work(); });
  } catch (const std::system_error&) {
    // Fewer workers than asked for: the scanning thread makes what is left.
  }
}

ReadAhead::~ReadAhead() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  queued_.notify_all();
  for (std::thread& worker : workers_)
    worker.join();
}

std::unique_ptr<ModuleReading> ReadAhead::take(const std::string& file_name) {
  auto found = index_.find(file_name);
  if (found == index_.end()) return nullptr;
  File& file = files_[found->second];
  std::unique_lock<std::mutex> lock(mutex_);
  if (file.state == File::kWaiting) {
    file.state = File::kBegun;
    ++files_begun_;
    lock.unlock();
    queued_.notify_all();
    std::unique_ptr<ModuleReading> reading = read_module(inputs_, file.file_name);
    lock.lock();
    file.state = File::kDone;  // handed over: a later take answers null at once
    return reading;
  }
  done_.wait(lock, [&file] { return file.state == File::kDone; });
  return std::move(file.reading);
}

void ReadAhead::work() {
  for (;;) {
    Task task{0, 0};
    {
      std::unique_lock<std::mutex> lock(mutex_);
      for (;;) {
        if (stopping_) return;
        while (!tasks_.empty() && tasks_.front().part == 0 &&
               files_[tasks_.front().file].state != File::kWaiting) {
          tasks_.pop_front();  // begun by the scanning thread
        }
        if (!tasks_.empty()) break;
        // No task can come any more once every file is begun and its parts queued.
        if (files_begun_ == files_.size() && planning_ == 0) return;
        queued_.wait(lock);
      }
      task = tasks_.front();
      tasks_.pop_front();
      if (task.part == 0) {
        files_[task.file].state = File::kBegun;
        ++files_begun_;
        ++planning_;
      }
    }
    if (task.part == 0) {
      begin_file(task.file);
    } else {
      read_later_part(task.file, task.part);
    }
  }
}

void ReadAhead::begin_file(std::size_t index) {
  File& file = files_[index];
  bool planned = false;
  try {
    std::vector<std::size_t> starts;
    TextFile text;
    ErrorState error;
    text.open(file.file_name, inputs_.platform, error);
    if (error.code == kNoError) starts = part_starts(text, part_bytes_);
    std::lock_guard<std::mutex> lock(mutex_);
    file.part_starts = std::move(starts);
    file.parts.resize(file.part_starts.size() + 1);
    file.parts_left = file.parts.size();
    for (std::size_t part = file.parts.size() - 1; part >= 1; --part)
      tasks_.push_front(Task{index, part});
    planned = true;
    --planning_;
  } catch (const std::bad_alloc&) {
    // Left to the scanning thread, which meets the shortage itself.
  }
  if (!planned) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      --planning_;
      file.state = File::kDone;
    }
    done_.notify_all();
  }
  queued_.notify_all();
  if (planned) read_later_part(index, 0);
}

void ReadAhead::read_later_part(std::size_t index, std::size_t part) {
  File& file = files_[index];
  PartBounds bounds{part == 0 ? 0 : file.part_starts[part - 1],
                    file.part_starts.empty() ? nullptr : &file.part_starts, part > 0};
  ReadingPart made;
  try {
    made = read_part(inputs_, file.file_name, bounds);
  } catch (const std::bad_alloc&) {
    made = ReadingPart{};  // left to the scanning thread, which meets the shortage itself
  }
  {
    std::lock_guard<std::mutex> lock(mutex_);
    file.parts[part] = std::move(made);
    if (--file.parts_left != 0) return;
  }
  std::unique_ptr<ModuleReading> reading = join_parts(file);
  {
    std::lock_guard<std::mutex> lock(mutex_);
    file.reading = std::move(reading);
    file.parts.clear();
    file.state = File::kDone;
  }
  done_.notify_all();
}

std::unique_ptr<ModuleReading> ReadAhead::join_parts(File& file) {
  try {
    std::unique_ptr<ModuleReading> reading = std::move(file.parts[0].reading);
    std::optional<std::size_t> stop = file.parts[0].stopped_at;
    while (reading && stop) {
      ReadingPart& next = file.parts[*stop + 1];
      if (!next.reading || !join_part(*reading, *next.reading)) {
        return read_module(inputs_, file.file_name);
      }
      stop = next.stopped_at;
    }
    return reading;
  } catch (const std::bad_alloc&) {
    return nullptr;  // left to the scanning thread
  }
}

}  // namespace quantor
