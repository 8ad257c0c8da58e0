#pragma once
// Paths as a patch index writes them: relative, with '\' separators.
#include <string>

// "data" for "data\maps\a.bin"; the path itself when it has no folder.
std::wstring TopElement(const std::wstring& indexPath);

// Letter case folded, for comparisons that a case-blind file system would make.
std::wstring CaseFolded(std::wstring text);
