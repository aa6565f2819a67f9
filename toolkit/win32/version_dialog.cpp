#include "toolkit/win32/version_dialog.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "toolkit/twips.h"
#include "toolkit/win32/dpi.h"
#include "toolkit/win32/wide_text.h"

namespace toolkit::win32 {

namespace {

constexpr DWORD kDialogStyle =
    WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFOREGROUND;
constexpr DWORD kDialogExStyle = WS_EX_DLGMODALFRAME;

// 72 points to the inch: a font's height in pixels at the dialog's DPI.
LONG FontHeight(double points, UINT dpi) {
  return -static_cast<LONG>(std::nearbyint(points * dpi / 72.0));
}

RECT PixelsOf(const TwipsRect& place, UINT dpi) {
  const int d = static_cast<int>(dpi);
  return {ToPixelsAtDpi(place.left, d), ToPixelsAtDpi(place.top, d),
          ToPixelsAtDpi(place.left + place.width, d), ToPixelsAtDpi(place.top + place.height, d)};
}

// The system's font for message texts, as the system sizes it for its own DPI, which the
// dialog follows.
LOGFONTW DefaultLogFont() {
  NONCLIENTMETRICSW metrics{};
  metrics.cbSize = sizeof(metrics);
  LOGFONTW font{};
  if (SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0)) {
    font = metrics.lfMessageFont;
  } else {
    GetObjectW(GetStockObject(DEFAULT_GUI_FONT), sizeof(font), &font);
  }
  return font;
}

}  // namespace

// The same physical size at every DPI: the layout's twips and the fonts' points are inches.
LayoutDialog::LayoutDialog(const DialogLayout& layout, const wchar_t* icon)
    : layout_(layout), iconResource_(icon), dpi_(SystemDpi()) {}

void LayoutDialog::ShowModal(HWND owner) {
  // DLGTEMPLATE, then empty menu, class and title (the caption is set on opening). The
  // vector's storage is aligned for the template's DWORDs.
  DLGTEMPLATE header{};
  header.style = kDialogStyle;
  header.dwExtendedStyle = kDialogExStyle;
  std::vector<WORD> dialogTemplate(sizeof(DLGTEMPLATE) / sizeof(WORD) + 3, 0);
  std::memcpy(dialogTemplate.data(), &header, sizeof(header));
  DialogBoxIndirectParamW(GetModuleHandleW(nullptr),
                          reinterpret_cast<const DLGTEMPLATE*>(dialogTemplate.data()), owner,
                          &LayoutDialog::DialogProcedure, reinterpret_cast<LPARAM>(this));
}

INT_PTR CALLBACK LayoutDialog::DialogProcedure(HWND dialog, UINT message, WPARAM wParam,
                                               LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    auto* self = reinterpret_cast<LayoutDialog*>(lParam);
    SetWindowLongPtrW(dialog, DWLP_USER, lParam);
    self->dialog_ = dialog;
    self->OnInitDialog();
    return FALSE;  // the focus is set
  }
  auto* self = reinterpret_cast<LayoutDialog*>(GetWindowLongPtrW(dialog, DWLP_USER));
  return self ? self->HandleMessage(message, wParam, lParam) : FALSE;
}

INT_PTR LayoutDialog::HandleMessage(UINT message, WPARAM wParam, LPARAM) {
  switch (message) {
    case WM_COMMAND:
      // IDOK: the OK button or Enter. IDCANCEL comes from Esc, which does nothing here.
      if (LOWORD(wParam) == IDOK) EndDialog(dialog_, IDOK);
      return TRUE;
    case WM_CLOSE:  // the title bar's close button
      EndDialog(dialog_, IDOK);
      return TRUE;
    case WM_PAINT:
      OnPaint();
      return TRUE;
    default:
      return FALSE;
  }
}

HFONT LayoutDialog::FontOf(const DialogLabel& label, const LOGFONTW& defaultFont) {
  LOGFONTW logFont = defaultFont;
  if (!label.font.face.empty()) {
    logFont = {};
    logFont.lfHeight = FontHeight(label.font.points, dpi_);
    logFont.lfWeight = label.font.bold ? FW_BOLD : FW_NORMAL;
    logFont.lfCharSet = label.font.japaneseCharset ? SHIFTJIS_CHARSET : DEFAULT_CHARSET;
    const std::wstring face = Widen(label.font.face);
    face.copy(logFont.lfFaceName, LF_FACESIZE - 1);
  }
  // The system gives another face for one it lacks ("Times New Roman" in a Wine prefix), which
  // may be wider: the text is then drawn a pixel smaller at a time until it fits its label,
  // since the static control would wrap it and show only its first words. Fitting: one line
  // no wider than the label, its baseline inside it (as designed, the line's descent may
  // reach below).
  const RECT place = PixelsOf(label.place, dpi_);
  const std::wstring text = Widen(label.text);
  UniqueDC measure(CreateCompatibleDC(nullptr));
  UniqueFont font(CreateFontIndirectW(&logFont));
  while (font && measure && std::abs(logFont.lfHeight) > 1) {
    SelectionScope selected(measure.Get(), font.Get());
    RECT extent{0, 0, 0, 0};
    DrawTextW(measure.Get(), text.c_str(), static_cast<int>(text.size()), &extent,
              DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
    TEXTMETRICW metrics{};
    GetTextMetricsW(measure.Get(), &metrics);
    if (extent.right <= place.right - place.left && metrics.tmAscent <= place.bottom - place.top) {
      break;
    }
    logFont.lfHeight += logFont.lfHeight < 0 ? 1 : -1;
    logFont.lfWidth = 0;
    font.Reset(CreateFontIndirectW(&logFont));
  }
  fonts_.push_back(std::move(font));
  return fonts_.back().Get();
}

void LayoutDialog::OnInitDialog() {
  SetWindowTextW(dialog_, Widen(layout_.caption).c_str());
  // The icons at the sizes this DPI asks for (the system metrics follow the system's DPI, as
  // the dialog does), so that the system takes the image drawn for that size rather than
  // stretching another; none without the resource.
  const HINSTANCE module = GetModuleHandleW(nullptr);
  const auto load = [&](int width, int height) {
    return UniqueIcon(static_cast<HICON>(
        LoadImageW(module, iconResource_, IMAGE_ICON, width, height, LR_DEFAULTCOLOR)));
  };
  const RECT picture = PixelsOf(layout_.icon, dpi_);
  picture_ = load(picture.right - picture.left, picture.bottom - picture.top);
  bigIcon_ = load(GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON));
  smallIcon_ = load(GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON));
  if (bigIcon_) SendMessageW(dialog_, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(bigIcon_.Get()));
  if (smallIcon_) {
    SendMessageW(dialog_, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(smallIcon_.Get()));
  }
  const LOGFONTW defaultFont = DefaultLogFont();
  defaultFont_.Reset(CreateFontIndirectW(&defaultFont));

  // The client area as designed, the frame around it, centred on the primary screen.
  const int dpi = static_cast<int>(dpi_);
  RECT frame{0, 0, ToPixelsAtDpi(layout_.clientWidth, dpi), ToPixelsAtDpi(layout_.clientHeight, dpi)};
  AdjustWindowRectEx(&frame, kDialogStyle, FALSE, kDialogExStyle);
  const int width = frame.right - frame.left;
  const int height = frame.bottom - frame.top;
  const int left = (GetSystemMetrics(SM_CXSCREEN) - width) / 2;
  const int top = (GetSystemMetrics(SM_CYSCREEN) - height) / 2;
  SetWindowPos(dialog_, nullptr, left, top, width, height, SWP_NOZORDER | SWP_NOACTIVATE);

  for (const DialogLabel& label : layout_.labels) {
    const RECT place = PixelsOf(label.place, dpi_);
    const HWND control = CreateWindowExW(
        0, L"STATIC", Widen(label.text).c_str(), WS_CHILD | WS_VISIBLE | SS_LEFT | SS_NOPREFIX,
        place.left, place.top, place.right - place.left, place.bottom - place.top, dialog_, nullptr,
        module, nullptr);
    SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(FontOf(label, defaultFont)), FALSE);
  }
  const RECT ok = PixelsOf(layout_.okButton, dpi_);
  const HWND button =
      CreateWindowExW(0, L"BUTTON", Widen(layout_.okCaption).c_str(),
                      WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, ok.left, ok.top,
                      ok.right - ok.left, ok.bottom - ok.top, dialog_,
                      reinterpret_cast<HMENU>(static_cast<INT_PTR>(IDOK)), module, nullptr);
  SendMessageW(button, WM_SETFONT, reinterpret_cast<WPARAM>(defaultFont_.Get()), FALSE);
  SendMessageW(dialog_, DM_SETDEFID, IDOK, 0);
  SetFocus(button);
}

void LayoutDialog::OnPaint() {
  PaintScope paint(dialog_);
  const HDC dc = paint.DC();
  if (picture_) {
    const RECT place = PixelsOf(layout_.icon, dpi_);
    DrawIconEx(dc, place.left, place.top, picture_.Get(), place.right - place.left,
               place.bottom - place.top, 0, nullptr, DI_NORMAL);
  }
  // The lines run past the edges of the dialog and are cut off there.
  for (const DialogLine& line : layout_.lines) {
    const COLORREF colour =
        line.rgb ? RGB((*line.rgb >> 16) & 0xFF, (*line.rgb >> 8) & 0xFF, *line.rgb & 0xFF)
                 : GetSysColor(COLOR_WINDOWTEXT);
    const int dpi = static_cast<int>(dpi_);
    UniquePen pen(CreatePen(PS_SOLID, MulDiv(line.width, dpi, kBaseDpi), colour));
    SelectionScope selected(dc, pen.Get());
    MoveToEx(dc, ToPixelsAtDpi(line.x1, dpi), ToPixelsAtDpi(line.y1, dpi), nullptr);
    LineTo(dc, ToPixelsAtDpi(line.x2, dpi), ToPixelsAtDpi(line.y2, dpi));
  }
}

}  // namespace toolkit::win32
