#pragma once
// The name a replacing copy is written under beside its destination: ".quarnel-" and six
// random letters, short so that every name the file system accepts for the destination
// can be replaced.
#include <random>
#include <string>

namespace platform {

// folder ends in its separator, or is empty for the current folder.
template <typename Char>
std::basic_string<Char> TemporaryNameIn(const std::basic_string<Char>& folder) {
  static constexpr char kPrefix[] = ".quarnel-";
  static constexpr char kLetters[] =
      "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  thread_local std::minstd_rand random(std::random_device{}());
  std::basic_string<Char> name = folder;
  name.append(kPrefix, kPrefix + sizeof kPrefix - 1);
  for (int letter = 0; letter < 6; ++letter)
    name.push_back(static_cast<Char>(kLetters[random() % (sizeof kLetters - 1)]));
  return name;
}

}  // namespace platform
