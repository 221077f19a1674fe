/*
 * Builds the two wrapping labels hidden, so a layout gives them no room until there is something
 * to say, and lets showSentence() tie a line's visibility to whether its sentence is empty.
 */
#include "screens/common/LimitsNotes.h"

#include "design/SB.h"
#include "design/SBFont.h"
#include "design/SBMetrics.h"
#include "design/components/StyledText.h"

#include <QLabel>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr qreal connectSize = 13;
constexpr qreal refusalSize = 12;

} // namespace

namespace LimitsNotes {

QLabel *connectLine(QWidget *parent)
{
    QLabel *line =
        styledText(u"Connect to corvane to change its limits."_s,
                   SBFont::text(connectSize, SBFont::Weight::medium), SB::body, parent, Wrap::yes);
    // Room between the line and what it is about, which starts below it.
    line->setContentsMargins(0, 0, 0, SBMetrics::space16);
    line->hide();
    return line;
}

QLabel *refusalLine(QWidget *parent)
{
    QLabel *line = styledText(QString(), SBFont::text(refusalSize), SB::alert, parent, Wrap::yes);
    // Without a sentence there is nothing to show; showSentence() brings the line out with the
    // first text that isn't empty.
    line->hide();
    return line;
}

void showSentence(QLabel *line, const QString &sentence)
{
    setTextIfChanged(line, sentence);
    line->setVisible(!sentence.isEmpty());
}

} // namespace LimitsNotes
