// The batch command's words and standard streams as the system hands them
// over, so that main reads the same everywhere. On Windows the words are taken
// from the UTF-16 command line and a console is written UTF-16 text, so that
// Cyrillic reads right whatever its code page (console_windows.cpp);
// elsewhere they are argv and the standard streams (console_posix.cpp).
#pragma once

#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

namespace wraithen {

class Console {
 public:
  Console(int argc, char** argv);
  Console(const Console&) = delete;
  Console& operator=(const Console&) = delete;
  ~Console();  // writes out what the output streams still hold

  // The words after the program's name, as UTF-8.
  const std::vector<std::string>& Arguments() const { return arguments_; }
  std::istream& In();
  // Bytes as they are; on a console, phantom lines read as Windows-1251.
  std::ostream& Out();
  // Messages in UTF-8.
  std::ostream& Err();

 private:
  struct Streams;
  std::vector<std::string> arguments_;
  std::unique_ptr<Streams> streams_;
};

}  // namespace wraithen
