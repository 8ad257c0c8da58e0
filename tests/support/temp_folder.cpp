#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <boost/filesystem.hpp>
#include <boost/filesystem/fstream.hpp>
#include <iterator>
#include <stdexcept>

#include "platform/path.h"
#include "platform/text_encoding.h"

#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace testing_support {

namespace fs = boost::filesystem;

TempFolder::TempFolder() {
  const fs::path folder =
      fs::temp_directory_path() / fs::unique_path("quarnel-test-%%%%-%%%%-%%%%");
  fs::create_directories(folder);
  path_ = platform::FromFsPath(folder);
}

TempFolder::~TempFolder() {
  boost::system::error_code ignored;
  fs::remove_all(platform::ToFsPath(path_), ignored);
}

std::wstring TempFolder::operator/(const std::wstring& relative) const {
  return platform::JoinPath(path_, platform::WithNativeSeparators(relative));
}

void WriteFile(const std::wstring& path, const std::string& bytes) {
  const fs::path native = platform::ToFsPath(path);
  fs::create_directories(native.parent_path());
  fs::ofstream out(native, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + platform::ToUtf8(path));
}

std::string ReadFile(const std::wstring& path) {
  fs::ifstream in(platform::ToFsPath(path), std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + platform::ToUtf8(path));
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool Exists(const std::wstring& path) {
  boost::system::error_code error;
  return fs::exists(fs::symlink_status(platform::ToFsPath(path), error));
}

void Remove(const std::wstring& path) {
  boost::system::error_code error;
  ASSERT_TRUE(fs::remove(platform::ToFsPath(path), error)) << platform::ToUtf8(path);
}

#ifndef _WIN32
unsigned ModeOf(const std::wstring& path) {
  struct stat info {};
  ::stat(platform::NativePath(path).c_str(), &info);
  return info.st_mode & 07777;
}
#endif

}  // namespace testing_support
