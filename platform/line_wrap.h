#pragma once
// Wraps a text to a width the way a message box does, for any measure of width.
#include <functional>
#include <string>

namespace platform {

// Width of a line of text, in the caller's unit.
using LineMeasure = std::function<int(const std::wstring& line)>;

// Breaks text into lines no wider than width: at a space where one is found (the space
// goes), inside a word only where the word alone is wider (a long path has no space to
// break at). The text's own line breaks stay. A character wider than width gets a line
// of its own.
std::wstring WrapLines(const std::wstring& text, int width, const LineMeasure& measure);

}  // namespace platform
