/*
 * Splits the text at its line breaks, wraps each paragraph word by word into one shared list of
 * lines, then joins that list with '\n'. A word is moved whole to the next line, and a word wider
 * than the width on its own is cut into pieces found by a binary search on the measure.
 */
#include "platform/line_wrap.h"

#include <cstddef>
#include <optional>
#include <vector>

namespace platform {

namespace {

// Empty pieces are kept, so "a\n\nb" gives three pieces and an empty text gives one empty piece.
std::vector<std::wstring> Split(const std::wstring& text, wchar_t separator) {
  std::vector<std::wstring> pieces;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find(separator, start)) != std::wstring::npos; start = end + 1)
    pieces.push_back(text.substr(start, end - start));
  pieces.push_back(text.substr(start));
  return pieces;
}

// Never empty: every paragraph gives at least one line.
std::wstring Join(const std::vector<std::wstring>& lines) {
  std::wstring text = lines.front();
  for (std::size_t i = 1; i < lines.size(); ++i) text += L'\n' + lines[i];
  return text;
}

// Length of the longest start of word that fits, at least one character.
std::size_t FittingLength(const std::wstring& word, int width, const LineMeasure& measure) {
  // Binary search in which fits is taken to fit and tooLong is known not to: for a five-character
  // word of which three fit, the middles are 3 (fits) and then 4 (too long).
  std::size_t fits = 1, tooLong = word.size() + 1;
  while (tooLong - fits > 1) {
    const std::size_t middle = fits + (tooLong - fits) / 2;
    if (measure(word.substr(0, middle)) <= width)
      fits = middle;
    else
      tooLong = middle;
  }
  return fits;
}

void WrapParagraph(const std::wstring& paragraph, int width, const LineMeasure& measure,
                   std::vector<std::wstring>& lines) {
  std::optional<std::wstring> line;  // none until a word is placed on it
  for (std::wstring word : Split(paragraph, L' ')) {
    if (line && measure(*line + L' ' + word) <= width) {
      *line += L' ' + word;
      continue;
    }
    if (line) lines.push_back(*line);
    // Stopping at one character keeps a character wider than the width on a line of its own
    // instead of looping forever.
    while (word.size() > 1 && measure(word) > width) {
      const std::size_t length = FittingLength(word, width, measure);
      lines.push_back(word.substr(0, length));
      word.erase(0, length);
    }
    line = word;
  }
  // A line is always set here, since Split gives at least one word.
  lines.push_back(*line);
}

}  // namespace

std::wstring WrapLines(const std::wstring& text, int width, const LineMeasure& measure) {
  std::vector<std::wstring> lines;
  for (const std::wstring& paragraph : Split(text, L'\n'))
    WrapParagraph(paragraph, width, measure, lines);
  return Join(lines);
}

}  // namespace platform
