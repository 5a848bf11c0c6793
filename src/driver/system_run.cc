#include "driver/system_run.h"

#include <algorithm>
#include <mutex>
#include <set>
#include <thread>
#include <utility>

#include "driver/command.h"
#include "model/run_state.h"
#include "text/text.h"
#include "text/work_ahead.h"

namespace quantor {

namespace {

// The length of the folder part of `name`: up to its last "\" or "/", or a
// drive designator alone.
std::size_t folder_length(std::string_view name) {
  std::size_t separator = name.find_last_of("\\/");
  if (separator != std::string_view::npos) return separator + 1;
  return has_drive_designator(name) ? 2 : 0;
}

// True when `name` does not depend on the folder it is looked for from.
bool is_absolute(std::string_view name) {
  return (!name.empty() && (name.front() == '/' || name.front() == '\\')) ||
         has_drive_designator(name);
}

// The names of a list file's lines: blanks around a name are not part of it.
std::optional<std::string> read_list(std::string_view list, Platform& platform,
                                     std::vector<std::string>& names) {
  std::string contents;
  if (std::int16_t code = platform.read_file(list, contents); code != kNoError) {
    return "cannot read the list " + std::string(list) + " (" + error_message(code) + ")";
  }
  std::string folder(list.substr(0, folder_length(list)));
  std::size_t before = names.size();
  std::size_t start = 0;
  while (start < contents.size()) {
    std::size_t end = contents.find('\n', start);
    if (end == std::string::npos) end = contents.size();
    std::string_view line(contents.data() + start, end - start);
    start = end + 1;
    std::size_t first = line.find_first_not_of(" \t\r");
    if (first == std::string_view::npos || line[first] == '#') continue;
    line = line.substr(first, line.find_last_not_of(" \t\r") + 1 - first);
    names.push_back(is_absolute(line) ? std::string(line) : folder + std::string(line));
  }
  if (names.size() == before) return "the list " + std::string(list) + " names no application";
  return std::nullopt;
}

// A platform that looks for every relative name from one folder, as a run
// started in that folder would. The clock, shared by the applications
// measured at once, is read by one of them at a time.
class FolderPlatform : public ForwardingPlatform {
 public:
  FolderPlatform(Platform& inner, std::string folder, std::mutex& clock_mutex)
      : ForwardingPlatform(inner), folder_(std::move(folder)), clock_mutex_(clock_mutex) {}

  std::int16_t read_file(std::string_view name, std::string& contents) override {
    return inner().read_file(located(name), contents);
  }
  std::int16_t read_shared(std::string_view name,
                           std::shared_ptr<const std::string>& bytes) override {
    return inner().read_shared(located(name), bytes);
  }
  std::int32_t clock_value() override {
    std::lock_guard<std::mutex> lock(clock_mutex_);
    return inner().clock_value();
  }

 private:
  // An empty name stays empty: it names no file, not the folder itself.
  std::string located(std::string_view name) const {
    return name.empty() || is_absolute(name) ? std::string(name) : folder_ + std::string(name);
  }

  std::string folder_;
  std::mutex& clock_mutex_;
};

}  // namespace

SystemMembers system_members(const std::vector<std::string>& words, bool modern,
                             Platform& platform) {
  SystemMembers found;
  std::vector<std::string> names;
  for (const std::string& word : words) {
    if (word.rfind('@', 0) == 0) {
      found.refusal = read_list(std::string_view(word).substr(1), platform, names);
      if (found.refusal) return found;
    } else {
      names.push_back(word);
    }
  }
  std::set<std::string> applications;
  for (const std::string& name : names) {
    std::size_t folder = folder_length(name);
    SystemMember member{name.substr(0, folder),
                        terminated_text(upper(name.substr(folder)), kNameSize)};
    std::string application(trim(main_file_name_parts(member.name, modern).name));
    if (is_blank(application)) {
      found.refusal = "invalid file name " + name;
      return found;
    }
    if (!applications.insert(application).second) {
      found.refusal = "the application " + application + " is named twice";
      return found;
    }
    found.members.push_back(std::move(member));
  }
  return found;
}

MeasuredMembers measure_members(const std::vector<SystemMember>& members,
                                const MeasureRequest& request, const RunOptions& options,
                                Platform& platform, bool keep_progress) {
  const std::size_t count = members.size();
  unsigned hardware = std::max(std::thread::hardware_concurrency(), 1U);
  unsigned workers = static_cast<unsigned>(std::min<std::size_t>(count, hardware));
  // The hardware threads are shared out: each application reads ahead on
  // its part of them.
  RunOptions each = options;
  if (each.reading_threads == 0) each.reading_threads = std::clamp(hardware / workers, 1U, 8U);

  struct Measured {
    MeasuredApplication application;
    std::string progress;
    std::string errors;
  };
  std::mutex clock_mutex;
  auto measure = [&](std::size_t i) {
    FolderPlatform folder(platform, members[i].folder, clock_mutex);
    StringConsole progress;
    DiscardingConsole discarded;
    StringConsole errors;
    MeasureRequest own = request;
    own.name = members[i].name;
    Measured measured;
    measured.application = measure_application(
        own, each, folder, keep_progress ? static_cast<Console&>(progress) : discarded, &errors);
    measured.progress = progress.text();
    measured.errors = errors.text();
    return measured;
  };
  // The main thread takes the applications in order and measures one itself
  // when no worker has begun it.
  WorkAhead<Measured> pool(measure, workers > 1 ? workers : 0);
  for (std::size_t i = 0; i < count; ++i)
    pool.add();
  MeasuredMembers result;
  for (std::size_t i = 0; i < count; ++i) {
    Measured measured = pool.take(i);
    result.applications.push_back(std::move(measured.application));
    result.progress.push_back(std::move(measured.progress));
    result.errors.push_back(std::move(measured.errors));
  }
  return result;
}

}  // namespace quantor
