#pragma once

#include "model/EnumCases.h"

// The pages of the main window, in sidebar order.
enum class Section { overview, live, history, cameras, settings };

struct SectionCase {
    Section value;
    QStringView raw;
    QStringView title;
    QStringView icon; // the name of the symbol drawn beside the title in the sidebar
};

template <>
struct EnumCases<Section> {
    static constexpr std::array<SectionCase, 5> rows{{
        {Section::overview, u"overview", u"Overview", u"house"},
        {Section::live, u"live", u"Live flight", u"scope"},
        {Section::history, u"history", u"History", u"clock.arrow.circlepath"},
        {Section::cameras, u"cameras", u"Cameras", u"video"},
        {Section::settings, u"settings", u"Settings", u"slider.horizontal.3"},
    }};
};

constexpr QStringView title(Section section)
{
    return caseRow(section).title;
}

constexpr QStringView icon(Section section)
{
    return caseRow(section).icon;
}
