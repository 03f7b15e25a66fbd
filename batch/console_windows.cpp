#include <fcntl.h>
#include <io.h>
#include <windows.h>
// Kept after windows.h, which it needs.
#include <shellapi.h>

#include <QByteArrayView>
#include <QString>

#include <cstdio>
#include <iostream>
#include <streambuf>
#include <string>
#include <utility>
#include <vector>

#include "batch/console.h"
#include "io/cp1251.h"

namespace wraithen {
namespace {

// Windows hands main its words in the ANSI code page, which cannot hold every
// name or path; the UTF-16 command line can. RunBatch takes UTF-8.
std::vector<std::string> Utf8Arguments() {
  std::vector<std::string> args;
  int count = 0;
  wchar_t** words = CommandLineToArgvW(GetCommandLineW(), &count);
  if (!words) return args;
  for (int i = 1; i < count; ++i) {
    const int size = WideCharToMultiByte(CP_UTF8, 0, words[i], -1, nullptr, 0, nullptr, nullptr);
    std::string word(size > 0 ? size - 1 : 0, '\0');
    if (size > 1)
      WideCharToMultiByte(CP_UTF8, 0, words[i], -1, word.data(), size, nullptr, nullptr);
    args.push_back(std::move(word));
  }
  LocalFree(words);
  return args;
}

// Turns a stream's bytes into text.
using Decoder = QString (*)(QByteArrayView bytes);

// A stream that passes its bytes on unchanged to a file or pipe, but on a
// console writes them as UTF-16 text, so that Cyrillic reads right whatever
// the console's code page. `decode` reads the bytes as what they are in.
class ConsoleAwareBuffer : public std::streambuf {
 public:
  ConsoleAwareBuffer(DWORD handle, std::FILE* file, Decoder decode)
      : handle_(GetStdHandle(handle)), file_(file), decode_(decode) {
    DWORD mode = 0;
    console_ = handle_ != INVALID_HANDLE_VALUE && GetConsoleMode(handle_, &mode);
  }
  ~ConsoleAwareBuffer() override { sync(); }

 protected:
  int_type overflow(int_type c) override {
    if (c != traits_type::eof()) pending_.push_back(static_cast<char>(c));
    return traits_type::not_eof(c);
  }
  std::streamsize xsputn(const char* s, std::streamsize n) override {
    pending_.append(s, static_cast<std::size_t>(n));
    return n;
  }
  int sync() override {
    if (pending_.empty()) return 0;
    bool ok = true;
    if (console_) {
      const QString text =
          decode_(QByteArrayView(pending_.data(), static_cast<qsizetype>(pending_.size())));
      DWORD written = 0;
      ok = WriteConsoleW(handle_, reinterpret_cast<const wchar_t*>(text.utf16()),
                         static_cast<DWORD>(text.size()), &written, nullptr);
    } else {
      ok = std::fwrite(pending_.data(), 1, pending_.size(), file_) == pending_.size() &&
           std::fflush(file_) == 0;
    }
    pending_.clear();
    return ok ? 0 : -1;
  }

 private:
  HANDLE handle_;
  std::FILE* file_;
  Decoder decode_;
  bool console_ = false;
  std::string pending_;
};

}  // namespace

struct Console::Streams {
  // Phantom lines are Windows-1251, read through the program's own table;
  // messages are UTF-8.
  ConsoleAwareBuffer out{STD_OUTPUT_HANDLE, stdout, &FromCp1251};
  ConsoleAwareBuffer err{STD_ERROR_HANDLE, stderr,
                         [](QByteArrayView bytes) { return QString::fromUtf8(bytes); }};
  std::ostream outStream{&out};
  std::ostream errStream{&err};
};

// The words in argv are ignored: they come in the ANSI code page.
Console::Console(int, char**) : arguments_(Utf8Arguments()) {
  // Text mode would turn CR LF into CR CR LF and stop reading at byte 0x1A.
  _setmode(_fileno(stdin), _O_BINARY);
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
  streams_ = std::make_unique<Streams>();
}

Console::~Console() {
  streams_->outStream.flush();
  streams_->errStream.flush();
}

std::istream& Console::In() { return std::cin; }
std::ostream& Console::Out() { return streams_->outStream; }
std::ostream& Console::Err() { return streams_->errStream; }

}  // namespace wraithen
