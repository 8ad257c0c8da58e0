/*
 * Builds a small box with a wrapped static text and one OK button, laid out by a vertical sizer
 * and centred on the screen. ShowModeless stores a callback and routes both the OK button and the
 * close request to Dismiss. Dismiss hides and destroys the box, then runs the callback.
 */
#include "platform/wx/message_box_dialog.h"

#include <wx/button.h>
#include <wx/gdicmn.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "platform/line_wrap.h"
#include "platform/text_encoding.h"
#include "platform/wx/keyboard_focus.h"

namespace platform {

namespace {

// The box is never narrower than this many pixels, even for a one-word message; kMargin is the
// pixel gap around the text and below the button.
constexpr int kMinimumWidth = 260;
constexpr int kMargin = 12;

// Where a message box on Windows wraps its text: at about three quarters of the screen.
int TextWidthLimit() { return wxGetClientDisplayRect().GetWidth() * 3 / 4; }

}  // namespace

MessageBoxDialog::MessageBoxDialog(wxWindow* owner, const std::wstring& text,
                                   const std::wstring& caption)
    : wxDialog(owner, wxID_ANY, ShownText(caption), wxDefaultPosition, wxDefaultSize,
               wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX) {
  auto* message = new wxStaticText(this, wxID_ANY, wxEmptyString);
  // The measuring lambda uses the label's own font, so the line breaks are computed against the
  // width the label will draw.
  const std::wstring lines = WrapLines(
      ShownText(text), TextWidthLimit(),
      [message](const std::wstring& line) { return message->GetTextExtent(line).GetWidth(); });
  // As written: a message's "&" marks no keyboard shortcut.
  message->SetLabelText(lines);
  auto* ok = new wxButton(this, wxID_OK);
  ok->SetDefault();
  // The OK button is also the Escape id, so Return and Escape end the box with the same wxID_OK.
  SetEscapeId(wxID_OK);

  auto* layout = new wxBoxSizer(wxVERTICAL);
  layout->SetMinSize(kMinimumWidth, -1);
  layout->Add(message, wxSizerFlags().Border(wxALL, kMargin));
  layout->Add(ok, wxSizerFlags().Center().Border(wxLEFT | wxRIGHT | wxBOTTOM, kMargin));
  SetSizerAndFit(layout);
  CentreOnScreen();
  ok->SetFocus();
  KeepKeyboardFocus(*this);
}

void MessageBoxDialog::ShowModeless(std::function<void()> onDismissed) {
  onDismissed_ = std::move(onDismissed);
  Bind(
      wxEVT_BUTTON, [this](wxCommandEvent&) { Dismiss(); }, wxID_OK);
  Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) { Dismiss(); });
  Show();
}

void MessageBoxDialog::Dismiss() {
  // The button and the close event can both arrive, and the callback is cleared on the first call,
  // so any later call returns here.
  if (!onDismissed_) return;
  // The callback is moved into a local first because Destroy schedules this object's deletion, and
  // the local keeps the callback alive for the call after it.
  std::function<void()> dismissed = std::move(onDismissed_);
  onDismissed_ = nullptr;
  Hide();
  Destroy();
  dismissed();
}

}  // namespace platform
