/*
 * Builds the settings page once and afterwards only refreshes it from the store. An edit travels
 * from a control's signal through a lambda to edit() or editLimits(), which change a fresh copy of
 * the store's values and hand the whole copy back. Values return through settingsChanged and
 * limitsChanged, which run showSettings() and showLimits(). The store is held by reference and
 * must outlive the view, because even the destructor can cause a last write to it.
 */
#include "screens/settings/SettingsView.h"

#include "design/SB.h"
#include "design/SBFont.h"
#include "design/SBMetrics.h"
#include "design/components/Hairline.h"
#include "design/components/Page.h"
#include "design/components/RuleLine.h"
#include "design/components/SBRow.h"
#include "design/components/StyledText.h"
#include "design/components/TextButton.h"
#include "design/components/ToggleSwitch.h"
#include "model/EnumCases.h"
#include "model/SafetyRules.h"
#include "screens/common/LimitsNotes.h"
#include "screens/settings/ArmScheduleEditor.h"
#include "screens/settings/ChoiceGroup.h"
#include "screens/settings/ConnectionRow.h"
#include "screens/settings/SettingField.h"
#include "screens/settings/SettingsSlider.h"
#include "store/AppStore.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>

#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int contentMaxWidth = 860;
constexpr int trackingNoteMaxWidth = 560;
constexpr int ntfyTopicWidth = 240;
constexpr int lineSpacing = SBMetrics::space8;
constexpr qreal controlTextSize = 13;
constexpr qreal noteSize = 12;
constexpr qreal buttonSize = 12.5;

// The switch has no default, so a compiler that checks enum switches can point out a mode added
// without a note. The return after it covers a value outside the enum.
QString trackingNote(TrackingMode mode)
{
    switch (mode) {
    case TrackingMode::own:
        return u"Your cameras locate the visitor and Corvane steers the drone. Works with any "
               u"supported drone."_s;
    case TrackingMode::native:
        return u"Corvane flies the drone to the visitor, then hands over to the drone's own "
               u"tracking and takes back control near the boundary. Experimental: not yet "
               u"confirmed on the Mini 4 Pro."_s;
    }
    return {};
}

QLabel *note(const QString &text, QWidget *parent)
{
    return styledText(text, SBFont::text(noteSize), SB::muted, parent, Wrap::yes);
}

QLabel *controlText(const QString &text, QWidget *parent)
{
    return styledText(text, SBFont::text(controlTextSize), SB::ink, parent);
}

// Packs the items at the leading edge in the order given; the stretch at the end takes the spare
// width. The items become children of the new line, whatever parent they were created with.
QWidget *lineOf(QWidget *parent, std::initializer_list<QWidget *> items)
{
    auto *line = new QWidget(parent);
    auto *layout = new QHBoxLayout(line);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(lineSpacing);
    for (QWidget *item : items) {
        item->setParent(line);
        layout->addWidget(item);
    }
    layout->addStretch();
    return line;
}

} // namespace

SettingsView::SettingsView(AppStore &store, QWidget *parent)
    : QWidget(parent)
    , m_store(store)
{
    auto *page = new Page({u"Settings"_s, u"How the drone "_s, u"behaves"_s, u"."_s,
                           u"These limits are enforced by corvane's safety layer, not just shown "
                           u"here."_s},
                          Page::Scroll::yes, nullptr, makeContent(), this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(page);

    connect(&m_store, &AppStore::settingsChanged, this, &SettingsView::showSettings);
    connect(&m_store, &AppStore::limitsChanged, this, &SettingsView::showLimits);
    // makeContent() must have run by now, since both calls dereference the widgets it creates.
    // They give the page its first values; the signals connected above only bring later changes.
    showSettings();
    showLimits();
}

// Clearing the focus here starts the same chain as leaving the field by hand: editingFinished,
// settled, then editLimits(). It has to happen in this body, while the view's members and
// connections still exist; the base destructor, which deletes the child widgets, runs after they
// are gone.
SettingsView::~SettingsView()
{
    // A field being typed in saves its edit when it loses focus. Let that happen now, while
    // the page can still follow the change, not while the window is being torn down.
    if (QWidget *focused = focusWidget())
        focused->clearFocus();
}

// Applies `change` to a copy of the settings read at the moment of the edit, so fields the control
// does not own keep their current values. Handlers should go through here rather than hold on to a
// copy, which could overwrite a later change to another field.
template <typename Change>
void SettingsView::edit(Change change)
{
    Settings changed = m_store.settings();
    change(changed);
    m_store.setSettings(changed);
}

// Same pattern as edit(), for the limits. The copy starts from limitsShown(), the values the page
// displays, not from limitsInForce(), so a second edit builds on what the user sees, even where
// that differs from what is in force.
template <typename Change>
void SettingsView::editLimits(Change change)
{
    SafetySettings changed = m_store.limitsShown();
    change(changed);
    m_store.editLimits(changed);
}

QWidget *SettingsView::makeContent()
{
    // The rows keep a readable measure at the leading edge however wide the window is.
    auto *holder = new QWidget(this);
    auto *holderLayout = new QHBoxLayout(holder);
    holderLayout->setContentsMargins(0, 0, 0, 0);
    auto *content = new QWidget(holder);
    content->setMaximumWidth(contentMaxWidth);
    // The content has all the stretch and grows first; once it reaches its maximum, the trailing
    // stretch takes the rest. A page 1000 wide gives 860 to the rows and leaves 140 empty after
    // them.
    holderLayout->addWidget(content, 1);
    holderLayout->addStretch(0);

    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_connectLine = LimitsNotes::connectLine(content);
    column->addWidget(m_connectLine);
    column->addWidget(new Hairline(Surface::light, content));
    column->addWidget(new ConnectionRow(m_store, content));

    SBRow *flight = addRow(column, u"Flight"_s);
    addSlider(flight, u"Flight height"_s, u"m"_s, &SafetySettings::flightHeight);
    addSlider(flight, u"Never below"_s, u"m"_s, &SafetySettings::minimumHeight);
    addSlider(flight, u"Follow distance"_s, u"m"_s, &SafetySettings::followDistance);

    SBRow *boundary = addRow(column, u"Boundary"_s);
    addSlider(boundary, u"Stay this far inside"_s, u"m"_s, &SafetySettings::boundaryBuffer);
    boundary->addContent(note(u"The boundary itself comes from corvane's config (your site "
                              u"plan). In demo mode it's the hedge line on the map."_s,
                              boundary));

    SBRow *home = addRow(column, u"Coming home"_s);
    addSlider(home, u"Return when battery is below"_s, u"%"_s, &SafetySettings::returnBattery);
    addSlider(home, u"Don't launch if wind is over"_s, u"km/h"_s, &SafetySettings::maxWindKmh);

    addTracking(addRow(column, u"Tracking"_s));
    addAlerts(addRow(column, u"Alerts"_s));
    addSchedule(addRow(column, u"Arm automatically"_s));
    addRules(addRow(column, u"The rules"_s));
    addAbout(addRow(column, u"About"_s));
    column->addStretch();
    return holder;
}

SBRow *SettingsView::addRow(QVBoxLayout *column, const QString &label)
{
    // The parent is the widget the column was installed on, so the column must already belong to a
    // widget when rows are added.
    auto *row = new SBRow(label, Surface::light, column->parentWidget());
    column->addWidget(row);
    return row;
}

// The slider spans what corvane keeps, so nothing it offers is refused.
void SettingsView::addSlider(SBRow *row, const QString &title, const QString &unit,
                             double SafetySettings::*field)
{
    const LimitRange range = SafetyRules::rangeOf(field);
    // Rounded inwards so that both ends stay inside the range: limits of 2.5 to 60.5 give a slider
    // from 3 to 60, where rounding outwards would offer 2 and 61.
    auto *slider = new SettingsSlider(
        title, {int(std::ceil(range.lowest)), int(std::floor(range.highest))}, unit, row);
    QLabel *refusal = LimitsNotes::refusalLine(row);
    row->addContent(slider);
    row->addContent(refusal);
    // showLimits() walks this list, so a slider left out of it would keep its first value and stay
    // enabled.
    m_sliders.append({slider, field, refusal});
    // `field` is captured by value because the handler outlives this call. The inner lambda may
    // capture by reference, since editLimits() runs it before returning.
    connect(slider, &SettingsSlider::valueEdited, this, [this, field](double value) {
        editLimits([&](SafetySettings &s) { s.*field = value; });
    });
}

void SettingsView::addTracking(SBRow *row)
{
    QStringList labels;
    // The labels follow the order of allCases, and that order is the contract: the handler below
    // turns a chosen index back into a mode with it, and showLimits() turns a mode into an index.
    for (const TrackingMode mode : allCases<TrackingMode>())
        labels.append(label(mode).toString());
    m_tracking = new ChoiceGroup(labels, row);
    m_trackingNote = note(QString(), row);
    m_trackingNote->setMaximumWidth(trackingNoteMaxWidth);
    m_trackingRefusal = LimitsNotes::refusalLine(row);
    row->addContent(m_tracking);
    row->addContent(m_trackingNote);
    row->addContent(m_trackingRefusal);
    connect(m_tracking, &ChoiceGroup::chosen, this, [this](int index) {
        editLimits(
            [&](SafetySettings &s) { s.tracking = allCases<TrackingMode>()[std::size_t(index)]; });
    });
}

void SettingsView::addAlerts(SBRow *row)
{
    m_notifyMacLabel = controlText(u"Alert on this computer"_s, row);
    m_notifyMac = new ToggleSwitch(u"Alert on this computer"_s, row);
    // The words beside the switch toggle it too, as a check box's do.
    m_notifyMacLabel->installEventFilter(this);
    row->addContent(lineOf(row, {m_notifyMacLabel, m_notifyMac}));
    // This switch belongs to Settings, not to the limits, so it goes through edit() and
    // showLimits() leaves it enabled even when the limits cannot be edited.
    connect(m_notifyMac, &ToggleSwitch::clicked, this,
            [this](bool on) { edit([&](Settings &s) { s.notifyMac = on; }); });

    m_ntfyTopic = new SettingField(u"e.g. corvane-home"_s, ntfyTopicWidth, row);
    // SettingField uses its title both as placeholder and as accessible name. The sample topic
    // suits only the placeholder, so the name is replaced here.
    m_ntfyTopic->setAccessibleName(u"Phone (ntfy topic)"_s);
    row->addContent(lineOf(row, {controlText(u"Phone (ntfy topic)"_s, row), m_ntfyTopic}));
    m_ntfyRefusal = LimitsNotes::refusalLine(row);
    row->addContent(m_ntfyRefusal);
    connect(m_ntfyTopic, &SettingField::settled, this, [this](const QString &topic) {
        editLimits([&](SafetySettings &s) { s.ntfyTopic = topic; });
    });

    addSlider(row, u"Alert expires after"_s, u"s"_s, &SafetySettings::approvalSeconds);
}

void SettingsView::addSchedule(SBRow *row)
{
    m_schedule = new ArmScheduleEditor(row);
    m_scheduleRefusal = LimitsNotes::refusalLine(row);
    row->addContent(m_schedule);
    row->addContent(m_scheduleRefusal);
    connect(m_schedule, &ArmScheduleEditor::edited, this, [this](const QList<ArmPeriod> &schedule) {
        // The editor reports the complete list of periods, which replaces the old one; nothing is
        // merged.
        editLimits([&](SafetySettings &s) { s.armSchedule = schedule; });
    });
}

void SettingsView::addRules(SBRow *row)
{
    for (const QString &rule :
         {u"Every launch needs your approval. There is no automatic launch."_s,
          u"Keep the drone in sight while it flies (UK Open category)."_s,
          u"Flying with no one in control would need a CAA Operational Authorisation."_s})
        row->addContent(new RuleLine(rule, row));
}

void SettingsView::addAbout(SBRow *row)
{
    row->addContent(
        controlText(u"Corvane 1.0 \u00b7 consumer app for the corvane framework"_s, row));
    row->addContent(note(u"Set in Inter (SIL Open Font License 1.1). Icons from Phosphor Icons "
                         u"(MIT License)."_s,
                         row));
    auto *showWelcome = new TextButton(
        u"Show welcome again"_s, SBFont::text(buttonSize, SBFont::Weight::semibold), SB::blue, row);
    row->addContent(showWelcome);
    // Only sets the flag in the store; this view opens nothing itself.
    connect(showWelcome, &TextButton::clicked, this, [this] { m_store.setShowWelcome(true); });
}

void SettingsView::showSettings()
{
    m_notifyMac->setChecked(m_store.settings().notifyMac);
}

// Brings each control bound to a limit in line with the store, in one pass. Controls display
// limitsShown(). Each refusal line gets the same refusal and the limits in force, plus a getter
// for the one field it stands under, so a new limit needs its own value, enabled state and refusal
// line updated here.
void SettingsView::showLimits()
{
    const SafetySettings &shown = m_store.limitsShown();
    const SafetySettings &inForce = m_store.limitsInForce();
    const std::optional<LimitsRefusal> refusal = m_store.limitsRefusal();
    const bool editable = m_store.limitsEditable();
    m_connectLine->setVisible(!editable);

    for (const BoundSlider &bound : std::as_const(m_sliders)) {
        // Does not write back: the slider's signals are blocked while it takes the value, so a
        // stored 15.7 stays 15.7.
        bound.slider->showValue(shown.*bound.field);
        bound.slider->setEnabled(editable);
        LimitsNotes::showRefusal(bound.refusal, refusal, inForce,
                                 [&](const SafetySettings &s) { return s.*bound.field; });
    }
    const auto modes = allCases<TrackingMode>();
    // The distance from the start is the index of the mode's label: the first mode gives 0, the
    // second 1.
    m_tracking->setCurrent(
        int(std::find(modes.begin(), modes.end(), shown.tracking) - modes.begin()));
    m_tracking->setEnabled(editable);
    setTextIfChanged(m_trackingNote, trackingNote(shown.tracking));
    LimitsNotes::showRefusal(m_trackingRefusal, refusal, inForce,
                             [](const SafetySettings &s) { return s.tracking; });
    // The value goes in before the enabled state. Disabling a field that has the focus takes the
    // focus away, and the field then falls back to the last value it was given here, which must
    // already be the new one.
    m_ntfyTopic->showValue(shown.ntfyTopic);
    m_ntfyTopic->setEnabled(editable);
    LimitsNotes::showRefusal(m_ntfyRefusal, refusal, inForce,
                             [](const SafetySettings &s) { return s.ntfyTopic; });
    m_schedule->showSchedule(shown.armSchedule);
    m_schedule->setEditable(editable);
    LimitsNotes::showRefusal(m_scheduleRefusal, refusal, inForce,
                             [](const SafetySettings &s) { return s.armSchedule; });
}

// Lets the label act as part of the switch. Only a left-button release inside the label counts, so
// pressing on the words and dragging off before letting go changes nothing: on a label 120 wide, a
// release at x = 130 is passed on. The cast relies on the event type having been checked first.
bool SettingsView::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_notifyMacLabel && event->type() == QEvent::MouseButtonRelease) {
        const auto *release = static_cast<QMouseEvent *>(event);
        if (release->button() == Qt::LeftButton
            && m_notifyMacLabel->rect().contains(release->position().toPoint())) {
            // A click on the switch itself, so the change takes the same path through its clicked
            // handler to edit().
            m_notifyMac->click();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
