// The platform of a real run on Windows: files through the ANSI functions of
// the Win32 API (names are the single-byte texts the program forms), the
// local time of day, the console, and standard output in binary mode.
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <atomic>
#include <cstdio>
#include <new>

#include "text/error_state.h"
#include "text/system_platform.h"

namespace quantor {

namespace {

std::int16_t open_error_code(DWORD error) {
  switch (error) {
    case ERROR_FILE_NOT_FOUND:
      return kFileNotFound;
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_NET_NAME:
      return kPathNotFound;
    case ERROR_TOO_MANY_OPEN_FILES:
      return kTooManyOpenFiles;
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY:
      return kInsufficientMemory;
    default:
      return kAccessDenied;
  }
}

bool is_separator(char c) {
  return c == '\\' || c == '/';
}

// A name that ends in a separator names a directory, which cannot be read as
// a file: 5 when that directory exists, 3 when it does not (or is a file).
std::int16_t directory_name_code(const std::string& name) {
  DWORD attributes = GetFileAttributesA(name.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    return kAccessDenied;
  }
  return kPathNotFound;
}

std::int16_t read_all(HANDLE file, std::string& contents) {
  // Only files on disk are read: a device name (CON, NUL, COM1, ...) opens a
  // device, which would wait for input or never end.
  if (GetFileType(file) != FILE_TYPE_DISK) return kAccessDenied;
  try {
    LARGE_INTEGER size;
    if (GetFileSizeEx(file, &size) && size.QuadPart > 0) {
      contents.reserve(static_cast<std::size_t>(size.QuadPart));
    }
    char buffer[1 << 16];
    for (;;) {
      DWORD got = 0;
      if (!ReadFile(file, buffer, sizeof buffer, &got, nullptr)) {
        contents.clear();
        return kAccessDenied;
      }
      if (got == 0) break;
      contents.append(buffer, got);
    }
  } catch (const std::bad_alloc&) {
    contents.clear();
    contents.shrink_to_fit();
    return kInsufficientMemory;
  }
  return kNoError;
}

// The console's input while a key is awaited: its handle and the mode to
// restore, kept where the console control handler (which runs on a thread of
// its own) can reach them.
std::atomic<HANDLE> g_console_input{nullptr};
std::atomic<DWORD> g_saved_mode{0};

// Ctrl+C, Ctrl+Break, a closed console window, logoff or shutdown: the mode
// is restored, and the event goes on to the next handler, which ends the
// process.
BOOL WINAPI restore_console_mode(DWORD) {
  HANDLE input = g_console_input.exchange(nullptr);
  if (input != nullptr) SetConsoleMode(input, g_saved_mode.load());
  return FALSE;
}

// Opens the console and switches its input to single unechoed key presses.
// Without a console (a process started without one, or detached from it)
// ok() is false.
class RawConsole {
 public:
  RawConsole() {
    input_ = CreateFileA("CONIN$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                         nullptr, OPEN_EXISTING, 0, nullptr);
    if (input_ == INVALID_HANDLE_VALUE) return;
    DWORD mode = 0;
    if (!GetConsoleMode(input_, &mode)) {
      CloseHandle(input_);
      input_ = INVALID_HANDLE_VALUE;
      return;
    }
    saved_mode_ = mode;
    g_saved_mode = mode;
    g_console_input = input_;
    SetConsoleCtrlHandler(restore_console_mode, TRUE);
    // Without line input and echo; Ctrl+C stays a control event.
    SetConsoleMode(input_, (mode & ~static_cast<DWORD>(ENABLE_LINE_INPUT | ENABLE_ECHO_INPUT)) |
                               ENABLE_PROCESSED_INPUT);
  }
  ~RawConsole() {
    if (input_ == INVALID_HANDLE_VALUE) return;
    g_console_input = nullptr;
    SetConsoleMode(input_, saved_mode_);
    SetConsoleCtrlHandler(restore_console_mode, FALSE);
    CloseHandle(input_);
  }
  RawConsole(const RawConsole&) = delete;
  RawConsole& operator=(const RawConsole&) = delete;

  bool ok() const { return input_ != INVALID_HANDLE_VALUE; }

  // The next key pressed: its virtual-key code and the character it types
  // (0 for none). Keys that only change others (Shift, Ctrl, Alt, the locks)
  // are not key presses, as on a terminal, where they send nothing. False
  // when the console gives no more input.
  bool read_key(WORD& virtual_key, char& character) {
    for (;;) {
      INPUT_RECORD record;
      DWORD got = 0;
      if (!ReadConsoleInputA(input_, &record, 1, &got)) return false;
      if (got != 1 || record.EventType != KEY_EVENT) continue;
      const KEY_EVENT_RECORD& key = record.Event.KeyEvent;
      if (!key.bKeyDown) continue;
      switch (key.wVirtualKeyCode) {
        case VK_SHIFT:
        case VK_CONTROL:
        case VK_MENU:
        case VK_LWIN:
        case VK_RWIN:
        case VK_CAPITAL:
        case VK_NUMLOCK:
        case VK_SCROLL:
          continue;
        default:
          break;
      }
      virtual_key = key.wVirtualKeyCode;
      character = key.uChar.AsciiChar;
      return true;
    }
  }

  void write_text(std::string_view text) {
    HANDLE output =
        CreateFileA("CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                    nullptr, OPEN_EXISTING, 0, nullptr);
    if (output == INVALID_HANDLE_VALUE) return;
    while (!text.empty()) {
      DWORD put = 0;
      if (!WriteFile(output, text.data(), static_cast<DWORD>(text.size()), &put, nullptr) ||
          put == 0) {
        break;
      }
      text.remove_prefix(put);
    }
    CloseHandle(output);
  }

 private:
  HANDLE input_ = INVALID_HANDLE_VALUE;
  DWORD saved_mode_ = 0;
};

std::string system_message(DWORD error) {
  char* text = nullptr;
  DWORD length = FormatMessageA(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, error, 0, reinterpret_cast<char*>(&text), 0, nullptr);
  std::string message =
      length > 0 && text != nullptr ? std::string(text, length) : "error " + std::to_string(error);
  if (text != nullptr) LocalFree(text);
  while (!message.empty() &&
         (message.back() == '\r' || message.back() == '\n' || message.back() == ' ')) {
    message.pop_back();
  }
  return message;
}

}  // namespace

std::int16_t SystemPlatform::read_file(std::string_view name, std::string& contents) {
  contents.clear();
  if (name.empty()) return kFileNotFound;
  std::string path(name);
  // A drive that does not exist is a path that is not found, whatever the
  // file system would say of the rest of the name.
  if (has_drive_designator(path)) {
    const std::string root = path.substr(0, 2) + "\\";
    if (GetDriveTypeA(root.c_str()) == DRIVE_NO_ROOT_DIR) return kPathNotFound;
  }
  if (is_separator(path.back())) return directory_name_code(path);
  HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                            OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
  if (file == INVALID_HANDLE_VALUE) return open_error_code(GetLastError());
  std::int16_t code = read_all(file, contents);
  CloseHandle(file);
  return code;
}

std::int32_t SystemPlatform::clock_value() {
  SYSTEMTIME now;
  GetLocalTime(&now);
  return make_clock_value(now.wHour, now.wMinute, now.wSecond, now.wMilliseconds / 10);
}

Key SystemPlatform::read_key() {
  RawConsole console;
  if (!console.ok()) return Key::kNoTerminal;
  WORD virtual_key = 0;
  char character = 0;
  if (!console.read_key(virtual_key, character)) return Key::kNoTerminal;
  return virtual_key == VK_ESCAPE ? Key::kEscape : Key::kOther;
}

bool SystemPlatform::ask_end_run() {
  RawConsole console;
  if (!console.ok()) return false;
  console.write_text("\r\nStop: C = continue the run, E = end the run ? ");
  for (;;) {
    WORD virtual_key = 0;
    char c = 0;
    if (!console.read_key(virtual_key, c)) return false;
    if (c == 'c' || c == 'C' || c == 'e' || c == 'E') {
      console.write_text(std::string(1, c) + "\r\n");
      return c == 'e' || c == 'E';
    }
  }
}

bool prepare_standard_output() {
  _setmode(_fileno(stdout), _O_BINARY);
  DWORD mode = 0;
  return GetConsoleMode(GetStdHandle(STD_OUTPUT_HANDLE), &mode) != 0;
}

bool write_standard_output(std::string_view bytes, OutputFailure& failure) {
  HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
  while (!bytes.empty()) {
    // The length of one write is a DWORD: at most 1 GiB at a time.
    DWORD want = static_cast<DWORD>(bytes.size() < (1u << 30) ? bytes.size() : (1u << 30));
    DWORD put = 0;
    if (!WriteFile(output, bytes.data(), want, &put, nullptr)) {
      DWORD error = GetLastError();
      failure.pipe_closed =
          error == ERROR_BROKEN_PIPE || error == ERROR_NO_DATA || error == ERROR_PIPE_NOT_CONNECTED;
      failure.reason = system_message(error);
      return false;
    }
    bytes.remove_prefix(put);
  }
  return true;
}

}  // namespace quantor
