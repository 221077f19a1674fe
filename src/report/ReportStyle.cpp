#include "report/ReportStyle.h"

namespace {

// SBFont sizes its faces for the screen, by that screen's dots per inch. The page's painter
// counts in points instead, whatever the PDF's resolution, so a face keeps SBFont's family,
// weight and rendering and is given its size in those units.
//
// Shaped, Inter sets a colon between figures and a hyphen before them as alternate glyphs that
// map back to no character, and the PDF's text would read "1047 PM" and "M634020"; unshaped,
// every glyph is the character's own and the text copies and searches as written.
QFont onPage(QFont font, int sizePt)
{
    font.setPixelSize(sizePt);
    font.setStyleStrategy(QFont::PreferNoShaping);
    return font;
}

} // namespace

namespace ReportStyle {

QFont text(int sizePt, SBFont::Weight weight)
{
    return onPage(SBFont::text(sizePt, weight), sizePt);
}

QFont display(int sizePt, SBFont::Weight weight)
{
    return onPage(SBFont::display(sizePt, weight), sizePt);
}

} // namespace ReportStyle
