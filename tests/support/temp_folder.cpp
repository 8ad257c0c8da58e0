/*
 * Gives tests a private folder under the system's temporary folder and wide-path file helpers
 * around it. The constructor makes the folder under a randomized name and the destructor deletes
 * it with everything below. Each file helper converts the wide path before use: on Windows streams
 * are opened by the wide name, elsewhere by the native narrow form.
 */
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <boost/filesystem.hpp>
#include <cstdio>
#include <memory>
#include <stdexcept>

#include "platform/path.h"
#include "platform/text_encoding.h"

#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace testing_support {

namespace fs = boost::filesystem;

namespace {

using Stream = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;

// A C stream on the file, opened by its wide name on Windows: MinGW's C++ streams would
// take the name through the ANSI code page, which loses Chinese names.
Stream OpenStream(const std::wstring& path, const wchar_t* mode) {
#ifdef _WIN32
  // The stream's deleter is fclose, so the file closes when the Stream goes out of scope.
  return {_wfopen(path.c_str(), mode), &std::fclose};
#else
  // fopen takes a narrow mode, so the wide mode is converted along with the path.
  return {std::fopen(platform::NativePath(path).c_str(), platform::ToUtf8(mode).c_str()),
          &std::fclose};
#endif
}

}  // namespace

TempFolder::TempFolder() {
  // unique_path replaces each '%' with a random hex digit, so tests running side by side get
  // separate folders.
  const fs::path folder =
      fs::temp_directory_path() / fs::unique_path("quarnel-test-%%%%-%%%%-%%%%");
  fs::create_directories(folder);
  path_ = platform::FromFsPath(folder);
}

TempFolder::~TempFolder() {
  // The error is taken and dropped so that a failed removal never throws out of a destructor.
  boost::system::error_code ignored;
  fs::remove_all(platform::ToFsPath(path_), ignored);
}

std::wstring WithSystemSeparators(std::wstring slashSeparated) {
  std::replace(slashSeparated.begin(), slashSeparated.end(), L'/', platform::kPathSeparator);
  return slashSeparated;
}

std::wstring TempFolder::operator/(const std::wstring& relative) const {
  return platform::JoinPath(path_, platform::WithNativeSeparators(relative));
}

void WriteFile(const std::wstring& path, const std::string& bytes) {
  // parent_path of a bare file name is empty.
  fs::create_directories(platform::ToFsPath(path).parent_path());
  const Stream out = OpenStream(path, L"wb");
  if (!out || std::fwrite(bytes.data(), 1, bytes.size(), out.get()) != bytes.size() ||
      std::fflush(out.get()) != 0) {
    throw std::runtime_error("cannot write " + platform::ToUtf8(path));
  }
}

std::string ReadFile(const std::wstring& path) {
  const Stream in = OpenStream(path, L"rb");
  if (!in) throw std::runtime_error("cannot read " + platform::ToUtf8(path));
  std::string bytes;
  char block[65536];
  // fread returns 0 both at end of file and on error.
  while (const std::size_t read = std::fread(block, 1, sizeof block, in.get())) {
    bytes.append(block, read);
  }
  // ferror then tells a read error apart from a normal end.
  if (std::ferror(in.get())) throw std::runtime_error("cannot read " + platform::ToUtf8(path));
  return bytes;
}

bool Exists(const std::wstring& path) {
  boost::system::error_code error;
  // symlink_status looks at a link itself, so a link whose target is gone still counts as
  // existing. A status error counts as absent.
  return fs::exists(fs::symlink_status(platform::ToFsPath(path), error));
}

void Remove(const std::wstring& path) {
  boost::system::error_code error;
  // fs::remove answers false when nothing was there, so removing a missing file also fails the
  // test.
  ASSERT_TRUE(fs::remove(platform::ToFsPath(path), error)) << platform::ToUtf8(path);
}

#ifndef _WIN32
unsigned ModeOf(const std::wstring& path) {
  // Zero-initialized, so a failed stat leaves st_mode at 0 and the function answers 0.
  struct stat info {};
  ::stat(platform::NativePath(path).c_str(), &info);
  return info.st_mode & 07777;
}
#endif

}  // namespace testing_support
