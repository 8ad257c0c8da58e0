// window_texts.exe CAPTION: prints, in UTF-8, the text of each static control of the top-level
// window titled CAPTION, one a line: what a message box says, for the tests under Wine.
#include <windows.h>
#include <shellapi.h>
#include <fcntl.h>
#include <io.h>

#include <cstdio>
#include <string>

namespace {

std::string Utf8(const std::wstring& text) {
  const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                       nullptr, 0, nullptr, nullptr);
  std::string bytes(size, '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), bytes.data(), size,
                      nullptr, nullptr);
  return bytes;
}

std::wstring TextOf(HWND window) {
  std::wstring text(static_cast<size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
  text.resize(
      static_cast<size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
  return text;
}

BOOL CALLBACK PrintStaticText(HWND child, LPARAM) {
  wchar_t className[16] = {};
  GetClassNameW(child, className, 16);
  const std::wstring text = TextOf(child);
  if (lstrcmpiW(className, L"Static") == 0 && !text.empty()) {
    std::printf("%s\n", Utf8(text).c_str());
  }
  return TRUE;
}

}  // namespace

int main() {
  int count = 0;
  wchar_t** arguments = CommandLineToArgvW(GetCommandLineW(), &count);
  if (!arguments || count != 2) {
    std::fprintf(stderr, "usage: window_texts.exe CAPTION\n");
    return 2;
  }
  const HWND window = FindWindowW(nullptr, arguments[1]);
  LocalFree(arguments);
  if (!window) return 1;
  // Lines end in \n alone, as the script reading them expects.
  _setmode(_fileno(stdout), _O_BINARY);
  EnumChildWindows(window, PrintStaticText, 0);
  return 0;
}
