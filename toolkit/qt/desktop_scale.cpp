/*
 * Keeps the user's scale factors in one process-wide store and multiplies them with a screen's
 * logical DPI. DesktopScale reads the store on each call, so the factors must be set before a
 * scale that should include them. Text that gives no usable factor counts as 1.
 */
#include "toolkit/qt/desktop_scale.h"

#include <QGuiApplication>
#include <QScreen>
#include <QStringList>

#include <cstdlib>

#include "toolkit/twips.h"

namespace toolkit::qt {

namespace {

struct UserFactors {
  double global = 1.0;
  QStringList screens;  // entries of QT_SCREEN_SCALE_FACTORS
};

UserFactors& Factors() {
  static UserFactors factors;
  return factors;
}

// A factor Qt would take: a positive number; anything else counts as none.
double FactorOf(const QString& text) {
  bool ok = false;
  const double factor = text.trimmed().toDouble(&ok);
  return ok && factor > 0 ? factor : 1.0;
}

double ScreenFactor(const QScreen* screen) {
  const QStringList& entries = Factors().screens;
  const qsizetype index = QGuiApplication::screens().indexOf(const_cast<QScreen*>(screen));
  // The first matching entry wins. A bare factor matches by its place in the list, named entries
  // included: in "A=2;1.5" the 1.5 can only match the screen at index 1.
  for (qsizetype i = 0; i < entries.size(); ++i) {
    const QString& entry = entries[i];
    const qsizetype equals = entry.indexOf(u'=');
    if (equals < 0) {
      if (i == index) return FactorOf(entry);  // by position
    } else if (entry.left(equals).trimmed() == screen->name()) {
      return FactorOf(entry.mid(equals + 1));
    }
  }
  return 1.0;
}

}  // namespace

void SetUserScaleFactors(const std::string& global, const std::string& screens) {
  Factors().global = global.empty() ? 1.0 : FactorOf(QString::fromStdString(global));
  Factors().screens = QString::fromStdString(screens).split(u';', Qt::SkipEmptyParts);
}

void KeepUserScaleFactors() {
  const char* global = std::getenv("QT_SCALE_FACTOR");
  const char* screens = std::getenv("QT_SCREEN_SCALE_FACTORS");
  SetUserScaleFactors(global ? global : "", screens ? screens : "");
}

double DesktopScale(const QScreen* screen) {
  if (screen == nullptr) return 1.0;
  // At 144 DPI with a global factor of 2 and no screen entry: 144 / 96 * 2 * 1 = 3.
  return screen->logicalDotsPerInch() / kBaseDpi * Factors().global * ScreenFactor(screen);
}

}  // namespace toolkit::qt
