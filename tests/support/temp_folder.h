#pragma once
// A fresh folder under the system's temporary folder, removed with everything in it.
#include <string>

namespace testing_support {

class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::wstring& Path() const { return path_; }
  // Path() + separator + relative ('\' in relative is taken as a separator).
  std::wstring operator/(const std::wstring& relative) const;

 private:
  std::wstring path_;
};

// A '/'-separated relative path, as tests write them, in the system's form.
std::wstring WithSystemSeparators(std::wstring slashSeparated);

// Small file helpers for tests; parents are created as needed. Paths are wide.
void WriteFile(const std::wstring& path, const std::string& bytes);
std::string ReadFile(const std::wstring& path);
bool Exists(const std::wstring& path);
// Removes a file; a failure fails the test.
void Remove(const std::wstring& path);
#ifndef _WIN32
// The permission bits of the file at path (0 when there is none).
unsigned ModeOf(const std::wstring& path);
#endif

}  // namespace testing_support
