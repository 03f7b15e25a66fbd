// A file held open by another program on Windows, the way the program that
// shows the standings may hold the phantom file or its companion: opened
// with no sharing, so that nobody else can read, write, replace or delete it
// until it is released.
#pragma once

#ifdef _WIN32
#include <QDir>
#include <QString>

// Without the min and max macros, which break std::min and std::max.
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

namespace wraithen::test {

class HeldFile {
 public:
  explicit HeldFile(const QString& path)
      : handle_(CreateFileW(
            reinterpret_cast<const wchar_t*>(QDir::toNativeSeparators(path).utf16()), GENERIC_READ,
            /*dwShareMode=*/0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr)) {}
  HeldFile(const HeldFile&) = delete;
  HeldFile& operator=(const HeldFile&) = delete;
  ~HeldFile() { Release(); }

  bool IsHeld() const { return handle_ != INVALID_HANDLE_VALUE; }

  void Release() {
    if (IsHeld()) CloseHandle(handle_);
    handle_ = INVALID_HANDLE_VALUE;
  }

 private:
  HANDLE handle_;
};

// Whether `message` is the write failure for `path`: the file named as
// Windows writes it, and one period at the end (Windows' reasons bring one).
inline bool IsWriteFailureFor(const QString& message, const QString& path) {
  const QString text = message.trimmed();
  return text.contains(u"Не удалось записать файл "_qs + QDir::toNativeSeparators(path) +
                       u": "_qs) &&
         text.endsWith(u'.') && !text.endsWith(u".."_qs);
}

}  // namespace wraithen::test
#endif
