#include "support/temp_folder.h"

#include <boost/filesystem.hpp>
#include <boost/filesystem/fstream.hpp>
#include <iterator>
#include <stdexcept>

#include "platform/path.h"

namespace testing_support {

namespace fs = boost::filesystem;

TempFolder::TempFolder() {
  const fs::path folder = fs::temp_directory_path() / fs::unique_path("quarnel-test-%%%%-%%%%-%%%%");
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
  if (!out) throw std::runtime_error("cannot write " + native.string());
}

std::string ReadFile(const std::wstring& path) {
  fs::ifstream in(platform::ToFsPath(path), std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + platform::ToFsPath(path).string());
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool Exists(const std::wstring& path) {
  boost::system::error_code error;
  return fs::exists(fs::symlink_status(platform::ToFsPath(path), error));
}

bool RemoveFile(const std::wstring& path) {
  boost::system::error_code error;
  return fs::remove(platform::ToFsPath(path), error) && !error;
}

}  // namespace testing_support
