/*
 * Builds one camera's card and keeps it in step with the store. Control runs in a loop: a click or
 * a chosen snooze goes to the store, and the store's limitsChanged brings showSettings() back to
 * set the switches, the refusal lines and the snooze row. The handlers for clicks therefore never
 * set a widget themselves. stateChanged refreshes the snooze row alone, while setCamera() brings
 * in new facts about the camera. Everything that reads or writes a setting goes by the id in
 * m_camera.
 */
#include "screens/cameras/CameraCard.h"

#include "design/SB.h"
#include "design/SBFont.h"
#include "design/SBMetrics.h"
#include "design/components/ArtImage.h"
#include "design/components/Hairline.h"
#include "design/components/StyledText.h"
#include "design/components/ToggleSwitch.h"
#include "screens/cameras/CameraSnoozeRow.h"
#include "screens/cameras/CameraStatusPill.h"
#include "screens/cameras/CameraToggleRow.h"
#include "screens/common/LimitsNotes.h"
#include "store/AppStore.h"

#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int spacing = SBMetrics::space12;
constexpr int snapshotHeight = 190;
constexpr int pillInset = SBMetrics::space12;
constexpr qreal nameSize = 19;
constexpr int refusalBelow = SBMetrics::space12;

} // namespace

CameraCard::CameraCard(AppStore &store, const CameraInfo &camera, QWidget *parent)
    : QWidget(parent)
    , m_store(store)
    , m_camera(camera)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(spacing);

    // The pill lies over the picture's top-leading corner.
    auto *picture = new QGridLayout;
    m_snapshot = new ArtImage(camera.snapshot, ArtImage::Mode::fill, this);
    m_snapshot->setCornerRadius(SBMetrics::cardRadius);
    m_snapshot->setFixedHeight(snapshotHeight);
    m_snapshot->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Made after the snapshot and with the same parent: Qt stacks later siblings on top, so the
    // pill stays visible where the two share grid cell 0, 0.
    m_pill = new CameraStatusPill(this);
    m_pill->setOnline(camera.online);
    auto *corner = new QVBoxLayout;
    corner->setContentsMargins(pillInset, pillInset, pillInset, pillInset);
    corner->addWidget(m_pill, 0, Qt::AlignLeading | Qt::AlignTop);
    corner->addStretch(1);
    picture->addWidget(m_snapshot, 0, 0);
    picture->addLayout(corner, 0, 0);
    column->addLayout(picture);

    m_name = styledText(camera.name, SBFont::display(nameSize, SBFont::Weight::medium), SB::ink,
                        this, Wrap::yes);
    column->addWidget(m_name);
    m_snooze = new CameraSnoozeRow(this);
    column->addWidget(m_snooze);
    m_snoozeRefusal = LimitsNotes::refusalLine(this);
    column->addWidget(m_snoozeRefusal);

    auto *switches = new QVBoxLayout;
    // No spacing here, because each CameraToggleRow brings its own room above and below its text.
    switches->setSpacing(0);
    auto *faces = new CameraToggleRow(u"Faces it doesn't recognise"_s, u"Recommended"_s, this);
    auto *people =
        new CameraToggleRow(u"Any person, even without a face"_s, u"More alerts at night"_s, this);
    m_faces = faces->toggle();
    m_people = people->toggle();
    m_facesRefusal = LimitsNotes::refusalLine(this);
    m_peopleRefusal = LimitsNotes::refusalLine(this);
    // The gap is a margin of the label itself, so it takes no room while the label is hidden.
    for (QLabel *refusal : {m_facesRefusal, m_peopleRefusal})
        refusal->setContentsMargins(0, 0, 0, refusalBelow);
    switches->addWidget(new Hairline(Surface::light, this));
    switches->addWidget(faces);
    switches->addWidget(m_facesRefusal);
    switches->addWidget(new Hairline(Surface::light, this));
    switches->addWidget(people);
    switches->addWidget(m_peopleRefusal);
    switches->addWidget(new Hairline(Surface::light, this));
    column->addLayout(switches);
    column->addStretch(1);

    // The names and settings are filled in by hand once, since the signals connected below only
    // tell of later changes.
    nameSwitches();
    showSettings();
    // Connected to clicked, not toggled: in Qt's buttons setChecked() does not emit clicked, so
    // showSettings() can set a switch without that being stored as a new choice.
    connect(m_faces, &ToggleSwitch::clicked, this, &CameraCard::setFaces);
    connect(m_people, &ToggleSwitch::clicked, this, &CameraCard::setPeople);
    connect(&store, &AppStore::limitsChanged, this, &CameraCard::showSettings);
    // The id is read from m_camera when the signal arrives, not when it is connected, so the
    // choice goes to the camera the card shows at that moment.
    connect(m_snooze, &CameraSnoozeRow::snoozeChosen, this,
            [this](SnoozeLength length) { m_store.snoozeCamera(m_camera.id, length); });
    connect(m_snooze, &CameraSnoozeRow::resumeClicked, this,
            [this] { m_store.resumeCamera(m_camera.id); });
    // A snooze ends by itself: the state that tells of it is the moment to look again.
    connect(&store, &AppStore::stateChanged, this, &CameraCard::showSnooze);
}

void CameraCard::setCamera(const CameraInfo &camera)
{
    if (camera == m_camera)
        return;
    // Stored before the calls below, because nameSwitches() and showSettings() take the name and
    // the id from it.
    m_camera = camera;
    m_snapshot->setName(camera.snapshot);
    m_pill->setOnline(camera.online);
    setTextIfChanged(m_name, camera.name);
    nameSwitches();
    // The switches are keyed by id: a card shown for another camera reads its own entries.
    showSettings();
}

QString CameraCard::switchName(const QString &cameraName, const QString &title)
{
    // Only the first letter is lowered, so "Any person, even without a face" on "Driveway" becomes
    // "Driveway: any person, even without a face". An empty title is harmless: left(1) and mid(1)
    // are then empty too.
    return cameraName + u": "_s + title.left(1).toLower() + title.mid(1);
}

void CameraCard::nameSwitches()
{
    // Every card has the same two switches: a reader moving through them by Tab hears which
    // camera each belongs to.
    m_faces->setAccessibleName(switchName(m_camera.name, u"Faces it doesn't recognise"_s));
    m_people->setAccessibleName(switchName(m_camera.name, u"Any person, even without a face"_s));
}

// Sets everything on the card that depends on the limits, and can be run at any time: it reads the
// store afresh and changes nothing there. The switches show limitsShown(), while the refusal lines
// are given limitsInForce().
void CameraCard::showSettings()
{
    const SafetySettings &shown = m_store.limitsShown();
    const SafetySettings &inForce = m_store.limitsInForce();
    const std::optional<LimitsRefusal> refusal = m_store.limitsRefusal();
    const bool editable = m_store.limitsEditable();
    const QString &id = m_camera.id;
    m_faces->setChecked(shown.alertsOnUnknownFaces(id));
    m_people->setChecked(shown.alertsOnPeople(id));
    m_faces->setEnabled(editable);
    m_people->setEnabled(editable);
    // All three refusal lines get the same refusal, each with a function that picks out the one
    // value it is about for this camera.
    LimitsNotes::showRefusal(m_facesRefusal, refusal, inForce,
                             [&](const SafetySettings &s) { return s.alertsOnUnknownFaces(id); });
    LimitsNotes::showRefusal(m_peopleRefusal, refusal, inForce,
                             [&](const SafetySettings &s) { return s.alertsOnPeople(id); });
    // Picks the stored snooze entry as it is, without regard to the present time, unlike
    // showSnooze(), which asks for the end as of now.
    LimitsNotes::showRefusal(m_snoozeRefusal, refusal, inForce,
                             [&](const SafetySettings &s) { return s.snoozedUntil.value(id); });
    m_snooze->setEditable(editable);
    showSnooze();
}

void CameraCard::showSnooze()
{
    // Read once, so that the question whether the snooze still runs and the wording of its end
    // rest on the same moment.
    const QDateTime now = m_store.now();
    m_snooze->showSnooze(m_store.limitsShown().snoozeEndOf(m_camera.id, now), now);
}

void CameraCard::setFaces(bool on)
{
    // Works on a copy of the whole set of limits, so the other cameras and the other settings go
    // back to the store as they were shown. Both on and off are written as an entry under this
    // camera's id; off does not remove the entry.
    SafetySettings limits = m_store.limitsShown();
    limits.alertUnknownFaces.insert(m_camera.id, on);
    m_store.editLimits(limits);
}

void CameraCard::setPeople(bool on)
{
    // The same steps as setFaces() on the other map: turning this switch on leaves the camera's
    // entry in alertUnknownFaces alone.
    SafetySettings limits = m_store.limitsShown();
    limits.alertPeople.insert(m_camera.id, on);
    m_store.editLimits(limits);
}
