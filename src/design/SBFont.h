#pragma once

#include <QFont>
#include <QStringList>

// The Inter typeface in its text and display cuts. Sizes are design points, which are
// device-independent pixels: text(13, …) draws glyphs 13 logical pixels tall on every screen,
// whatever the desktop's font scaling. Main thread only.
namespace SBFont {

enum class Weight { regular, medium, semibold, bold };

// Registers the .ttf files shipped with the app: the app's own resources first, then the
// working directory's Resources/Fonts; the first folder that has any wins. Call once, before
// any text is laid out.
void registerBundled();

// registerBundled() on a worker thread, for a start that has other work to do meanwhile: the
// font database's first set-up takes a while. text() and display() wait until it is done, so
// no text is laid out in a face that is not there yet. Call once, from the main thread, before
// any text is laid out and instead of registerBundled().
void registerBundledInBackground();

// The registration of registerBundled() over the given folders, in order: every file of the
// first folder holding any name ending in ".ttf" (exactly, one level deep) is handed to the
// font database in name order, and later folders are not visited. Files the database rejects
// are skipped without a word. Returns the files handed over.
QStringList registerFirstFolderWithFonts(const QStringList &folders);

// "Inter-SemiBold" for semibold and bold, "Inter-Medium" for medium, else "Inter-Regular".
QFont text(qreal size, Weight weight = Weight::regular);
// "InterDisplay-SemiBold" for semibold, else "InterDisplay-Medium".
QFont display(qreal size, Weight weight = Weight::medium);
// The font with its letters spaced `tracking` points further apart (negative: closer).
QFont tracked(QFont font, qreal tracking);

} // namespace SBFont
