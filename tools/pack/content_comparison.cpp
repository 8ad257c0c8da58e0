/*
 * Computes CRC-32 values of whole files and compares two files' contents, reading through
 * BlockReader in blocks of 1 MiB. BlockReader throws PackError when a file cannot be opened, or on
 * any read failure other than reaching the end. CheckedFileCrc32 folds each block into one running
 * CRC. CompareContent reads both files in step, block by block, and updates both CRCs and the
 * identical flag until both files are used up.
 */
#include "content_comparison.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <vector>

#include "engine/crc32.h"
#include "pack_error.h"
#include "platform/path.h"

namespace {

constexpr std::size_t kBlockSize = 1 << 20;

class BlockReader {
 public:
  explicit BlockReader(const std::wstring& path)
      : path_(platform::NativePath(path)), in_(path_, std::ios::binary), block_(kBlockSize) {
    if (!in_) throw PackError("cannot open \"" + path_ + "\" for reading");
  }

  // The next block; empty at the end of the file.
  std::size_t Next() {
    // A short last block sets both eof and fail, and that is accepted; fail without eof, or bad,
    // is a real read error.
    in_.read(block_.data(), static_cast<std::streamsize>(block_.size()));
    if (in_.bad() || (in_.fail() && !in_.eof())) throw PackError("cannot read \"" + path_ + "\"");
    // gcount is the number of bytes actually read, so a short last block is processed at its true
    // length, and 0 at the end stops the callers' loops.
    return static_cast<std::size_t>(in_.gcount());
  }
  const char* Data() const { return block_.data(); }

 private:
  std::string path_;
  std::ifstream in_;
  std::vector<char> block_;
};

}  // namespace

std::uint32_t CheckedFileCrc32(const std::wstring& path) {
  BlockReader reader(path);
  std::uint32_t crc = kCrc32Initial;
  while (const std::size_t length = reader.Next()) crc = Crc32Update(crc, reader.Data(), length);
  return crc;
}

ContentComparison CompareContent(const std::wstring& oldPath, const std::wstring& newPath) {
  BlockReader oldFile(oldPath);
  BlockReader newFile(newPath);
  ContentComparison result{.identical = true, .oldCrc = kCrc32Initial, .newCrc = kCrc32Initial};
  for (;;) {
    const std::size_t oldLength = oldFile.Next();
    const std::size_t newLength = newFile.Next();
    // When the lengths differ, the shorter file keeps returning 0 while the longer one goes on, so
    // each CRC still covers its whole file.
    if (oldLength == 0 && newLength == 0) return result;
    result.oldCrc = Crc32Update(result.oldCrc, oldFile.Data(), oldLength);
    result.newCrc = Crc32Update(result.newCrc, newFile.Data(), newLength);
    // The length test comes first, so memcmp only runs over blocks of equal length; once false,
    // identical stays false.
    result.identical = result.identical && oldLength == newLength &&
                       std::memcmp(oldFile.Data(), newFile.Data(), oldLength) == 0;
  }
}
