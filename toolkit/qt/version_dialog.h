#pragma once
// The fixed modal dialog: labels, separator lines and the icon at their design places, one
// default OK button. Enter, OK and the close button close it; Esc does not, since the dialog
// has no cancel button.

#include <QDialog>
#include <QPixmap>

#include <vector>

#include "toolkit/toolkit.h"

class QPushButton;

namespace toolkit::qt {

class VersionDialog final : public QDialog {
 public:
  // dpi: the desktop's, at which the layout's twips become pixels (twips x dpi / 1440), so
  // the dialog has the same physical size at every scale. fontFactor: what the fonts need
  // beyond Qt's own sizing of points at the screen's logical DPI.
  VersionDialog(const DialogLayout& layout, const QPixmap& icon, int dpi = kBaseDpi,
                double fontFactor = 1.0);

  QPushButton& OkButton() { return *ok_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  int dpi_;
  std::vector<DialogLine> lines_;
  QRect iconPlace_;
  QPixmap icon_;
  QPushButton* ok_;  // child, owned by Qt
};

// The font a dialog label asks for, with Japanese fallbacks where it asks for the Japanese
// character set (a Windows font such as "ＭＳ Ｐ明朝" is seldom installed).
QFont DialogFontOf(const DialogFont& font, const QFont& dialogDefault, double fontFactor = 1.0);

}  // namespace toolkit::qt
