#pragma once
// The desktop's scale as Qt reads it: the screen's logical DPI (Xft.dpi, which GNOME and KDE
// set) over 96, times QT_SCALE_FACTOR and the screen's QT_SCREEN_SCALE_FACTORS entry. The
// program turns Qt's own scaling off (it would scale by fractions and place windows in
// scaled pixels), so it keeps the user's factors before it clears them.

#include <QString>

#include <string>

class QScreen;

namespace toolkit::qt {

// Takes QT_SCALE_FACTOR and QT_SCREEN_SCALE_FACTORS from the environment, before the
// QApplication starts; they are then cleared.
void KeepUserScaleFactors();

// The factors as given: QT_SCALE_FACTOR's value, and QT_SCREEN_SCALE_FACTORS' list of
// "factor" or "screen name=factor" entries separated by ";".
void SetUserScaleFactors(const std::string& global, const std::string& screens);

// The screen's unrounded scale; 1 without a screen.
double DesktopScale(const QScreen* screen);

}  // namespace toolkit::qt
