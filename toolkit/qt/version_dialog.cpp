#include "toolkit/qt/version_dialog.h"

#include <QFontMetricsF>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

#include "toolkit/twips.h"
#include "toolkit/qt/x11.h"

namespace toolkit::qt {

namespace {

QString Utf8(const std::string& text) { return QString::fromUtf8(text.data(), qsizetype(text.size())); }

// Width and height are rounded by themselves and not taken from rounded edges, so equal sizes in
// the layout stay equal in pixels wherever they stand.
QRect PixelRect(const TwipsRect& place, int dpi) {
  return QRect(ToPixelsAtDpi(place.left, dpi), ToPixelsAtDpi(place.top, dpi),
               ToPixelsAtDpi(place.width, dpi), ToPixelsAtDpi(place.height, dpi));
}

// The system gives another face for one it lacks ("Times New Roman" without Liberation
// Serif), which may be wider: the text is then drawn a quarter point smaller at a time until
// it fits its label, which would cut it. Fitting: one line no wider than the label, its
// baseline inside it (as designed, the line's descent may reach below).
QFont FittedFont(QFont font, const QString& text, const QSize& box) {
  const auto fits = [&] {
    const QFontMetricsF metrics(font);
    return metrics.horizontalAdvance(text) <= box.width() && metrics.ascent() <= box.height();
  };
  while (!fits()) {
    if (font.pointSizeF() > 1.25) {
      font.setPointSizeF(font.pointSizeF() - 0.25);
    } else if (font.pixelSize() > 1) {
      font.setPixelSize(font.pixelSize() - 1);
    } else {
      break;
    }
  }
  return font;
}

}  // namespace

// Starts from the dialog's font and replaces only what the layout names: an empty face keeps the
// family, and points of 0 keep the size, without the factor. Bold is set either way, so it is not
// inherited.
QFont DialogFontOf(const DialogFont& font, const QFont& dialogDefault, double fontFactor) {
  QFont result = dialogDefault;
  if (!font.face.empty()) {
    QStringList families{Utf8(font.face)};
    // Qt tries the families in order, so these step in only when the named face is absent or lacks
    // a character.
    if (font.japaneseCharset) {
      families << QStringLiteral("IPAPMincho") << QStringLiteral("IPAMincho")
               << QStringLiteral("IPAPGothic") << QStringLiteral("IPAGothic");
    }
    result.setFamilies(families);
  }
  if (font.points > 0) result.setPointSizeF(font.points * fontFactor);
  result.setBold(font.bold);
  return result;
}

VersionDialog::VersionDialog(const DialogLayout& layout, const QPixmap& icon, int dpi,
                             double fontFactor)
    : QDialog(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                           Qt::MSWindowsFixedSizeDialogHint),
      dpi_(dpi),
      lines_(layout.lines),
      iconPlace_(PixelRect(layout.icon, dpi)),
      icon_(icon) {
  setWindowTitle(Utf8(layout.caption));
  setFixedSize(ToPixelsAtDpi(layout.clientWidth, dpi), ToPixelsAtDpi(layout.clientHeight, dpi));
  setModal(true);
  if (!icon.isNull()) setWindowIcon(QIcon(icon));

  for (const DialogLabel& design : layout.labels) {
    auto* label = new QLabel(Utf8(design.text), this);
    label->setTextFormat(Qt::PlainText);
    label->setGeometry(PixelRect(design.place, dpi));
    label->setFont(FittedFont(DialogFontOf(design.font, font(), fontFactor), label->text(),
                              label->size()));
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setAutoFillBackground(true);  // opaque, in the dialog's own colour
  }

  ok_ = new QPushButton(Utf8(layout.okCaption), this);
  ok_->setGeometry(PixelRect(layout.okButton, dpi));
  if (fontFactor != 1.0 && font().pointSizeF() > 0) {
    QFont okFont = font();
    okFont.setPointSizeF(okFont.pointSizeF() * fontFactor);
    ok_->setFont(okFont);
  }
  ok_->setDefault(true);
  ok_->setFocus();
  connect(ok_, &QPushButton::clicked, this, &QDialog::accept);

  KeepOutOfTaskBar(*this);
}

void VersionDialog::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  for (const DialogLine& line : lines_) {
    // The number is read as 0xRRGGBB and drawn opaque; a line without one takes the colour of the
    // dialog's text.
    const QColor colour = line.rgb ? QColor::fromRgb(static_cast<QRgb>(*line.rgb))
                                   : palette().color(QPalette::WindowText);
    // The width counts pixels at the base DPI, so a line of 1 becomes 2 at twice that DPI.
    painter.setPen(QPen(colour, line.width * dpi_ / kBaseDpi));
    // The lines run past the dialog's edges and are cut off there.
    painter.drawLine(ToPixelsAtDpi(line.x1, dpi_), ToPixelsAtDpi(line.y1, dpi_),
                     ToPixelsAtDpi(line.x2, dpi_), ToPixelsAtDpi(line.y2, dpi_));
  }
  // Stretched to the icon's place, whatever size the pixmap has.
  if (!icon_.isNull()) painter.drawPixmap(iconPlace_, icon_);
}

// QDialog would reject on Esc, so that key is stopped here. The rest must reach QDialog, which
// turns Enter into a click on the default button.
void VersionDialog::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    event->accept();  // swallowed: there is no cancel button
    return;
  }
  QDialog::keyPressEvent(event);
}

}  // namespace toolkit::qt
