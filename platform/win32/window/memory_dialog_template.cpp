/*
 * Serializes a DialogTemplate into the in-memory layout that DialogBoxIndirectParamW reads: a
 * header record, then one record per control. TemplateWriter collects 16-bit words and packs them
 * into DWORDs at the end. The free functions map the platform's style flags and control kinds onto
 * window styles and class identifiers. BuildMemoryDialogTemplate writes the header fields in the
 * fixed order the format requires, then calls WriteControl for each control, which aligns itself
 * first.
 */
#include "platform/win32/window/memory_dialog_template.h"

#include "platform/win32/window/common_controls.h"

#include <cstring>
#include <string>

namespace platform {

namespace {

// Predefined window classes, named by atom in a template.
constexpr WORD kButtonClass = 0x0080;
constexpr WORD kStaticClass = 0x0082;
constexpr WORD kListBoxClass = 0x0083;

// Appends records of WORDs; every item starts on a DWORD boundary.
class TemplateWriter {
 public:
  void Word(WORD value) { words_.push_back(value); }
  // The low word goes first, so on a little-endian machine the two words read back as value.
  void Dword(DWORD value) {
    Word(LOWORD(value));
    Word(HIWORD(value));
  }
  // Strings are null-terminated UTF-16; an empty text still takes one word.
  void Text(const std::wstring& text) {
    for (wchar_t c : text) Word(static_cast<WORD>(c));
    Word(0);
  }
  void AlignToDword() {
    // Each WORD is two bytes, so an odd count means the next item would start halfway into a
    // DWORD; one zero pad word fixes that.
    if (words_.size() % 2) Word(0);
  }
  std::vector<DWORD> Finish() {
    // Padding first makes the word count even: 7 words become 8 and then 4 DWORDs, copied bytewise
    // so their order in memory is unchanged.
    AlignToDword();
    std::vector<DWORD> records(words_.size() / 2);
    std::memcpy(records.data(), words_.data(), words_.size() * sizeof(WORD));
    return records;
  }

 private:
  std::vector<WORD> words_;
};

DWORD DialogWindowStyle(std::uint32_t style) {
  // Every dialog is a centred modal popup; DS_SETFONT is what makes the header carry the point
  // size and font name that are written after the title.
  DWORD window = WS_POPUP | DS_MODALFRAME | DS_SETFONT | DS_CENTER;
  if (style & kCaption) window |= WS_CAPTION;
  if (style & kSystemMenu) window |= WS_SYSMENU;
  return window;
}

DWORD ControlWindowStyle(const ControlTemplate& control) {
  DWORD style = WS_CHILD | WS_VISIBLE;
  if (control.style & kTabStop) style |= WS_TABSTOP;
  if (control.style & kBorder) style |= WS_BORDER;
  if (control.style & kVerticalScroll) style |= WS_VSCROLL;
  if (control.style & kHorizontalScroll) style |= WS_HSCROLL;
  // Each kind adds its own class's style; the progress bar needs nothing beyond the shared flags.
  switch (control.kind) {
    case ControlKind::PushButton:
      return style | BS_PUSHBUTTON;
    case ControlKind::DefaultPushButton:
      return style | BS_DEFPUSHBUTTON;
    case ControlKind::StaticText:
      return style | SS_LEFT | SS_ENDELLIPSIS;
    case ControlKind::ListBox:
      return style | LBS_NOINTEGRALHEIGHT;
    case ControlKind::ProgressBar:
      return style;
  }
  return style;
}

void WriteControlClass(TemplateWriter& writer, ControlKind kind) {
  switch (kind) {
    case ControlKind::PushButton:
    case ControlKind::DefaultPushButton:
      // 0xFFFF announces that the next word is a predefined class atom rather than a class name.
      writer.Word(0xFFFF);
      writer.Word(kButtonClass);
      return;
    case ControlKind::StaticText:
      writer.Word(0xFFFF);
      writer.Word(kStaticClass);
      return;
    case ControlKind::ListBox:
      writer.Word(0xFFFF);
      writer.Word(kListBoxClass);
      return;
    case ControlKind::ProgressBar:
      // The progress bar has no atom, so its class is written out by name.
      writer.Text(PROGRESS_CLASSW);
      return;
  }
}

void WriteControl(TemplateWriter& writer, const ControlTemplate& control) {
  // Every item record must begin on a DWORD boundary, while the record before it may end on any
  // word.
  writer.AlignToDword();
  writer.Dword(ControlWindowStyle(control));
  writer.Dword(0);  // extended style
  writer.Word(static_cast<WORD>(control.x));
  writer.Word(static_cast<WORD>(control.y));
  writer.Word(static_cast<WORD>(control.width));
  writer.Word(static_cast<WORD>(control.height));
  writer.Word(static_cast<WORD>(control.id));
  WriteControlClass(writer, control.kind);
  writer.Text(control.text);
  writer.Word(0);  // no creation data
}

}  // namespace

std::vector<DWORD> BuildMemoryDialogTemplate(const DialogTemplate& dialogTemplate) {
  TemplateWriter writer;
  writer.Dword(DialogWindowStyle(dialogTemplate.style));
  writer.Dword(0);  // extended style
  // The control count comes before any control record, so it must match the number of records the
  // loop below writes.
  writer.Word(static_cast<WORD>(dialogTemplate.controls.size()));
  writer.Word(0);  // x and y: DS_CENTER places it
  writer.Word(0);
  writer.Word(static_cast<WORD>(dialogTemplate.width));
  writer.Word(static_cast<WORD>(dialogTemplate.height));
  writer.Word(0);  // no menu
  writer.Word(0);  // the system's dialog class
  writer.Text(dialogTemplate.title);
  writer.Word(static_cast<WORD>(dialogTemplate.fontPointSize));
  writer.Text(dialogTemplate.fontName);
  for (const ControlTemplate& control : dialogTemplate.controls) WriteControl(writer, control);
  return writer.Finish();
}

}  // namespace platform
