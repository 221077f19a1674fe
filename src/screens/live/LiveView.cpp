#include "screens/live/LiveView.h"

#include "design/SB.h"
#include "design/SBMetrics.h"
#include "design/components/Hairline.h"
#include "design/components/OverlayScrollBar.h"
#include "screens/live/FlightControls.h"
#include "screens/live/FlightLog.h"
#include "screens/live/LiveHeader.h"
#include "screens/live/LiveMapPanel.h"
#include "screens/live/TelemetryGrid.h"
#include "screens/live/VisitorCard.h"

#include <QHBoxLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

// ┌ navy, 32 │ 48 above, 24 below ──────────┬ white, 330 wide, scrolls ┐
// │ EYEBROW                                 │ 32 above, 24 around      │
// │ Headline.            Keep the drone …   │ TELEMETRY · grid         │
// │ 20                                      │ ─────────                │
// │ ╭ map ╮                                 │ CONTROLS                 │
// │ 16                                      │ VISITOR                  │
// │ ══ timeline ══                          │ FLIGHT LOG               │
namespace {

constexpr QMargins leftPadding{SBMetrics::space32, SBMetrics::space48, SBMetrics::space32,
                               SBMetrics::space24};
constexpr QMargins rightPadding{SBMetrics::space24, SBMetrics::space32, SBMetrics::space24,
                                SBMetrics::space24};
constexpr int rightColumnWidth = 330;
constexpr int headerGap = 20;
constexpr int sectionGap = SBMetrics::space24;

void fill(QWidget *widget, const QColor &color)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, color);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

bool canLand(Phase phase)
{
    return airborne(phase) && phase != Phase::landing;
}

} // namespace

LiveView::LiveView(AppStore &store, AppStore::Clock clock, QWidget *parent)
    : QWidget(parent)
    , m_store(store)
{
    auto *left = new QWidget(this);
    fill(left, SB::navy);
    m_header = new LiveHeader(
        clock ? clock : [] { return QDateTime::currentDateTimeUtc(); }, left);
    m_mapPanel = new LiveMapPanel(left);
    auto *leftColumn = new QVBoxLayout(left);
    leftColumn->setContentsMargins(leftPadding);
    leftColumn->setSpacing(headerGap);
    leftColumn->addWidget(m_header);
    leftColumn->addWidget(m_mapPanel, 1);

    auto *scroll = new QScrollArea(this);
    scroll->setFixedWidth(rightColumnWidth);
    scroll->setFrameShape(QFrame::NoFrame);
    // No stop of its own: Tab goes to the controls in the column, which it scrolls to.
    scroll->setFocusPolicy(Qt::NoFocus);
    scroll->setWidgetResizable(true);
    OverlayScrollBar::install(scroll);
    fill(scroll->viewport(), SB::page);
    auto *right = new QWidget(scroll);
    fill(right, SB::page);
    m_telemetry = new TelemetryGrid(std::move(clock), right);
    m_controls = new FlightControls(store, right);
    m_visitorCard = new VisitorCard(right);
    m_visitorCard->setObjectName(u"visitorCard"_s);
    m_log = new FlightLog(right);
    auto *rightColumn = new QVBoxLayout(right);
    rightColumn->setContentsMargins(rightPadding);
    rightColumn->setSpacing(sectionGap);
    rightColumn->addWidget(m_telemetry);
    rightColumn->addWidget(new Hairline(Surface::light, right));
    rightColumn->addWidget(m_controls);
    rightColumn->addWidget(m_visitorCard);
    rightColumn->addWidget(m_log);
    rightColumn->addStretch(1);
    scroll->setWidget(right);

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(left, 1);
    row->addWidget(scroll);

    connect(&store, &AppStore::stateChanged, this, &LiveView::refresh);
    connect(&store, &AppStore::settingsChanged, this, &LiveView::refresh);
    connect(&store, &AppStore::contactChanged, this, &LiveView::refresh);
    connect(m_controls, &FlightControls::landRequested, this, &LiveView::confirmLand);
    refresh();
}

void LiveView::refresh()
{
    const LiveState &state = m_store.state();
    // Once the drone is coming down or is down, the question no longer applies.
    if (m_landConfirmation && !canLand(state.phase))
        m_landConfirmation->reject();
    if (parentWidget() && !isVisible()) {
        m_stale = true;
        return;
    }
    const Settings &settings = m_store.settings();
    m_header->setState(state, settings);
    m_header->setContactLost(m_store.contact().lost()
                                 ? std::optional<QDateTime>(m_store.contact().lastGood())
                                 : std::nullopt);
    m_mapPanel->setState(state, settings);
    m_mapPanel->setDroneStale(m_store.contact().lost());
    m_telemetry->setState(state, settings);
    m_telemetry->setWayHome(m_store.wayHome());
    m_controls->setState(state, settings);
    if (state.visitor)
        m_visitorCard->setVisitor(*state.visitor, state.camera(state.visitor->cameraId));
    m_visitorCard->setVisible(state.visitor.has_value());
    m_log->setNotices(state.notices);
}

void LiveView::showEvent(QShowEvent *)
{
    if (!m_stale)
        return;
    m_stale = false;
    refresh();
}

void LiveView::confirmLand()
{
    if (m_landConfirmation || !canLand(m_store.state().phase))
        return;
    auto *box = new QMessageBox(this);
    box->setObjectName(u"landConfirmation"_s);
    box->setIcon(QMessageBox::Warning);
    box->setTextFormat(Qt::PlainText);
    box->setText(u"Land the drone where it is now?"_s);
    box->setInformativeText(
        u"It will come down on the spot, not on its pad. Use this only if something is wrong."_s);
    QPushButton *land = box->addButton(u"Land now"_s, QMessageBox::DestructiveRole);
    box->addButton(QMessageBox::Cancel);
    // Return must not land the drone by accident; Escape and closing the window cancel.
    box->setDefaultButton(QMessageBox::Cancel);
    box->setEscapeButton(QMessageBox::Cancel);
    box->setWindowModality(Qt::WindowModal);
    box->setAttribute(Qt::WA_DeleteOnClose);
    connect(box, &QMessageBox::buttonClicked, this, [this, land](QAbstractButton *clicked) {
        // Answered: the landing it may start must not dismiss the question a second time.
        m_landConfirmation.clear();
        if (clicked == land)
            m_store.send(Command::land);
    });
    connect(box, &QDialog::finished, this, [this] { m_landConfirmation.clear(); });
    m_landConfirmation = box;
    box->open();
}
