/*
 * Turns a section into its stored name, its heading or its symbol name through one switch for
 * each, returning views of string literals that stay valid for the whole run.
 */
#include "model/Section.h"

QStringView rawValue(Section section)
{
    // Without a default branch, a compiler that warns about unhandled enumerators can point out a
    // section added later.
    switch (section) {
    case Section::overview: return u"overview";
    case Section::live: return u"live";
    case Section::history: return u"history";
    case Section::cameras: return u"cameras";
    case Section::settings: return u"settings";
    }
    return {};
}

QStringView title(Section section)
{
    switch (section) {
    case Section::overview: return u"Overview";
    case Section::live: return u"Live flight";
    case Section::history: return u"History";
    case Section::cameras: return u"Cameras";
    case Section::settings: return u"Settings";
    }
    return {};
}

QStringView icon(Section section)
{
    switch (section) {
    case Section::overview: return u"house";
    case Section::live: return u"scope";
    case Section::history: return u"clock.arrow.circlepath";
    case Section::cameras: return u"video";
    case Section::settings: return u"slider.horizontal.3";
    }
    return {};
}
