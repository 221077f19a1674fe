/*
 * Shows how the last save went, and stays hidden until showSaved or showFailed is first called.
 * Both write to the same label: a success keeps the path and shows the two links, a failure clears
 * the path and hides them. The links open nothing themselves but send the path out in
 * openRequested and showRequested.
 */
#include "screens/history/SavedReportLine.h"

#include "design/SB.h"
#include "design/SBFont.h"
#include "design/SBMetrics.h"
#include "design/components/BesideOrBelow.h"
#include "design/components/StyledText.h"
#include "design/components/TextButton.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr qreal textSize = 12;
constexpr int linesGap = SBMetrics::space4;
const QString separator = u" \u00b7 "_s;

} // namespace

SavedReportLine::SavedReportLine(QWidget *parent)
    : QWidget(parent)
    , m_text(styledText(QString(), SBFont::text(textSize), SB::body, this, Wrap::yes))
    , m_links(new QWidget(this))
    , m_open(new TextButton(u"Open"_s, SBFont::text(textSize, SBFont::Weight::semibold), SB::blue,
                            m_links))
    , m_show(new TextButton(u"Show in folder"_s, SBFont::text(textSize, SBFont::Weight::semibold),
                            SB::blue, m_links))
{
    auto *links = new QHBoxLayout(m_links);
    links->setContentsMargins(0, 0, 0, 0);
    // The separators bring their own spaces, so the layout adds none.
    links->setSpacing(0);
    links->addWidget(styledText(separator, SBFont::text(textSize), SB::body, m_links));
    links->addWidget(m_open);
    links->addWidget(styledText(separator, SBFont::text(textSize), SB::body, m_links));
    links->addWidget(m_show);
    links->addStretch(1);

    auto *line = new BesideOrBelow(this);
    line->setLead(m_text);
    line->setTrailing(m_links);
    line->setSpacings(0, linesGap);

    // The path is read at the click and not captured here, so the links act on the file saved
    // last.
    connect(m_open, &TextButton::clicked, this, [this] { Q_EMIT openRequested(m_path); });
    connect(m_show, &TextButton::clicked, this, [this] { Q_EMIT showRequested(m_path); });
    hide();
}

QString SavedReportLine::text() const
{
    // isHidden looks at the links' own state, where isVisible would also be false while a parent
    // is hidden. The link words here must match the buttons' labels.
    return m_links->isHidden() ? m_text->text()
                               : m_text->text() + separator + u"Open"_s + separator
                                     + u"Show in folder"_s;
}

void SavedReportLine::showSaved(const QString &path)
{
    m_path = path;
    setTextIfChanged(m_text, u"Saved "_s + QFileInfo(path).fileName());
    m_links->show();
    show();
}

void SavedReportLine::showFailed(const QString &reason)
{
    m_path.clear();
    // Said as plainly as a success: like the app's other failures it is not an alarm.
    setTextIfChanged(m_text, u"Not saved \u2014 "_s + reason);
    m_links->hide();
    show();
}
