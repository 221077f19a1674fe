#pragma once

class QApplication;

// Corvane is designed in light colours only: the window keeps them whatever the desktop's
// theme, with the Fusion style so standard controls (fields, sliders, menus) match.
void applyLightAppearance(QApplication &app);
