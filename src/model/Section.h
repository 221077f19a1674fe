#pragma once

#include "model/EnumCases.h"

#include <array>

// The pages of the main window, in sidebar order.
enum class Section { overview, live, history, cameras, settings };

template <>
struct EnumCases<Section> {
    static constexpr std::array values{Section::overview, Section::live, Section::history,
                                       Section::cameras, Section::settings};
};

QStringView rawValue(Section section);
QStringView title(Section section);
// The name of the symbol drawn beside the title in the sidebar.
QStringView icon(Section section);
