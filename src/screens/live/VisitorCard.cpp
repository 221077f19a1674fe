/*
 * Lays out a still, a name and a line of detail in one column and fills them from a visitor and
 * the camera that goes with it. setVisitor() may be called on every state change: it remembers the
 * last picture name and hands the image a new one only when that differs. The card decides nothing
 * about its own visibility and has no state for a missing visitor; its owner hides it then.
 */
#include "screens/live/VisitorCard.h"

#include "design/SB.h"
#include "design/SBFont.h"
#include "design/SBMetrics.h"
#include "design/components/ArtImage.h"
#include "design/components/Eyebrow.h"
#include "design/components/StyledText.h"
#include "model/WholeNumber.h"

#include <QLabel>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

// VISITOR
// 14
// ╭ snapshot, 160 high, radius 6 ╮
// 12
// Unknown person
// 4
// Driveway camera · 87% sure …
namespace {

constexpr int eyebrowGap = 14;
constexpr int snapshotHeight = 160;
constexpr int snapshotGap = SBMetrics::space12;
constexpr int labelGap = SBMetrics::space4;
constexpr qreal labelSize = 14;
constexpr qreal detailSize = 12;

// "Driveway camera · 87% sure it's no one you know · inside your boundary"
QString detailLine(const Visitor &visitor, const CameraInfo *camera)
{
    return (camera ? camera->name : u"Camera"_s) + u" camera \u00b7 "_s
           + truncatedPercentText(visitor.confidence) + u"% sure it's no one you know \u00b7 "_s
           + (visitor.inside ? u"inside"_s : u"outside"_s) + u" your boundary"_s;
}

} // namespace

VisitorCard::VisitorCard(QWidget *parent)
    : QWidget(parent)
    , m_snapshot(new ArtImage(QString(), ArtImage::Mode::fill, this))
    , m_label(styledText(QString(), SBFont::text(labelSize, SBFont::Weight::semibold), SB::ink,
                         this, Wrap::yes))
    , m_detail(styledText(QString(), SBFont::text(detailSize), SB::body, this, Wrap::yes))
{
    auto *eyebrow = new Eyebrow(u"Visitor"_s, Surface::light, this);
    eyebrow->setColor(SB::purple);
    m_snapshot->setFixedHeight(snapshotHeight);
    m_snapshot->setCornerRadius(SBMetrics::snapshotRadius);
    // The picture takes the column's full width while its height stays fixed.
    m_snapshot->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_label->setObjectName(u"visitorLabel"_s);
    m_detail->setObjectName(u"visitorDetail"_s);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    // The gaps differ from one pair of rows to the next, so the layout's own spacing is off and
    // each gap is added by hand.
    column->setSpacing(0);
    column->addWidget(eyebrow);
    column->addSpacing(eyebrowGap);
    column->addWidget(m_snapshot);
    column->addSpacing(snapshotGap);
    column->addWidget(m_label);
    column->addSpacing(labelGap);
    column->addWidget(m_detail);
}

// The camera may be null and is needed only during the call, since just the name of its picture is
// kept.
void VisitorCard::setVisitor(const Visitor &visitor, const CameraInfo *camera)
{
    // A missing picture is looked for on disk at every request, so ask only when it changes.
    const QString snapshot = camera ? camera->snapshot : QString();
    if (snapshot != m_snapshotName) {
        // Stored together with the request; if it were not, the comparison would go on seeing a
        // change and ask for the picture at every update.
        m_snapshotName = snapshot;
        m_snapshot->setName(snapshot);
    }
    setTextIfChanged(m_label, visitor.label);
    setTextIfChanged(m_detail, detailLine(visitor, camera));
}
