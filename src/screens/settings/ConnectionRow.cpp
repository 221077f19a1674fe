/*
 * Ties the connection controls to the store in both directions. A user's change goes to the store,
 * and the store's signals call showSettings(), showLinkStatus() or showPairing(), which read the
 * current state back into the widgets. The row keeps no copy of that state. The lines for linked
 * mode always exist and are hidden in demo mode, so they can be updated at any time.
 */
#include "screens/settings/ConnectionRow.h"

#include "design/SB.h"
#include "design/SBFont.h"
#include "design/SBMetrics.h"
#include "design/components/Dot.h"
#include "design/components/SBButton.h"
#include "design/components/StyledText.h"
#include "design/components/TextButton.h"
#include "screens/settings/ChoiceGroup.h"
#include "screens/settings/PairingDialog.h"
#include "screens/settings/PortField.h"
#include "screens/settings/SettingField.h"
#include "store/AppStore.h"

#include <QHBoxLayout>
#include <QLabel>

using namespace Qt::Literals::StringLiterals;

//  (•) Demo mode (built-in simulation)
//  ( ) corvane on my network
//  [Host (220)] │ 8 │ : │ 8 │ [Port (70)]        linked mode only, as are the lines below
//  [Pair…] │ 12 │ Forget this server           the second only while paired
//  ● │ 6 │ Linked to corvane 1.0
//  The computer running corvane serves …
namespace {

constexpr int hostWidth = 220;
constexpr int portWidth = 70;
constexpr int addressSpacing = SBMetrics::space8;
constexpr qreal statusDotSize = 6;
constexpr int statusSpacing = SBMetrics::space6;
constexpr qreal separatorSize = 13;
constexpr qreal statusSize = 12.5;
constexpr qreal noteSize = 12;
constexpr int pairingSpacing = SBMetrics::space12;
constexpr qreal forgetSize = 12.5;

// Positions in the list of choices given to ChoiceGroup below; the two have to stay in step.
constexpr int demoChoice = 0;
constexpr int linkedChoice = 1;

// Puts existing widgets side by side in a new container, which becomes their parent, so that the
// line can be shown or hidden as one. With `hug` a stretch at the end takes the spare width and
// the items stay together at the leading edge; without it the items get that width, which the
// wrapping status text uses.
QWidget *lineOf(QWidget *parent, int spacing, std::initializer_list<QWidget *> items, bool hug)
{
    auto *line = new QWidget(parent);
    auto *layout = new QHBoxLayout(line);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    for (QWidget *item : items) {
        item->setParent(line);
        layout->addWidget(item);
    }
    if (hug)
        layout->addStretch();
    return line;
}

} // namespace

// The lines are built from widgets made earlier in this list. Members are initialised in the order
// the class declares them, so host and port must be declared before the address line, the two
// pairing buttons before theirs, and the dot and text before the status line. Otherwise lineOf()
// would receive pointers that are not yet set.
ConnectionRow::ConnectionRow(AppStore &store, QWidget *parent)
    : SBRow(u"Connection"_s, Surface::light, parent)
    , m_store(store)
    , m_mode(
          new ChoiceGroup({u"Demo mode (built-in simulation)"_s, u"corvane on my network"_s}, this))
    , m_host(new SettingField(u"Host"_s, hostWidth, this))
    , m_port(new PortField(u"Port"_s, portWidth, this))
    , m_address(lineOf(
          this, addressSpacing,
          {m_host, styledText(u":"_s, SBFont::text(separatorSize), SB::muted, this), m_port}, true))
    , m_pair(new SBButton({SBButtonStyle::Kind::secondary, false}, u"Pair\u2026"_s, this))
    , m_forget(new TextButton(u"Forget this server"_s,
                              SBFont::text(forgetSize, SBFont::Weight::semibold), SB::blue, this))
    , m_pairing(lineOf(this, pairingSpacing, {m_pair, m_forget}, true))
    , m_statusDot(new Dot(statusDotSize, SB::teal, this))
    , m_statusText(styledText(QString(), SBFont::text(statusSize), SB::body, this, Wrap::yes))
    , m_status(lineOf(this, statusSpacing, {m_statusDot, m_statusText}, false))
    , m_apiNote(styledText(
          u"The host is the name or address of the computer that runs corvane, on the same "
          u"network as this one; its port is 8765 unless it was set up otherwise."_s,
          SBFont::text(noteSize), SB::muted, this, Wrap::yes))
{
    addContent(m_mode);
    addContent(m_address);
    addContent(m_pairing);
    addContent(m_status);
    addContent(m_apiNote);

    // The mode has its own call in the store, unlike the host and port, which are written with the
    // whole settings.
    connect(m_mode, &ChoiceGroup::chosen, this,
            [this](int choice) { m_store.applyLinkMode(choice == linkedChoice); });
    connect(m_host, &SettingField::settled, this, [this](const QString &host) {
        // Copies the store's settings at the moment of the edit and changes one field, so the
        // others are written back as they are.
        Settings changed = m_store.settings();
        changed.host = host;
        m_store.setSettings(changed);
    });
    connect(m_port, &PortField::portSettled, this, [this](qint64 port) {
        Settings changed = m_store.settings();
        changed.port = port;
        m_store.setSettings(changed);
    });
    connect(&m_store, &AppStore::settingsChanged, this, &ConnectionRow::showSettings);
    connect(&m_store, &AppStore::linkStatusChanged, this, &ConnectionRow::showLinkStatus);
    connect(m_pair, &SBButton::clicked, this, &ConnectionRow::openPairing);
    connect(m_forget, &TextButton::clicked, this, [this] { m_store.forgetServer(); });
    connect(&m_store, &AppStore::pairingChanged, this, &ConnectionRow::showPairing);
    // The signals report later changes only, so the first state is read here.
    showSettings();
    showLinkStatus();
    showPairing();
}

// Sets the button's own visibility. In demo mode the line around it is hidden, so it stays out of
// sight even while paired.
void ConnectionRow::showPairing()
{
    m_forget->setVisible(m_store.isPaired());
}

void ConnectionRow::openPairing()
{
    auto *dialog = new PairingDialog(m_store, this);
    // open() returns at once and no pointer is kept, so the dialog deletes itself when closed;
    // otherwise each click would leave one more behind.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Qt::WindowModal);
    dialog->open();
}

void ConnectionRow::showSettings()
{
    const Settings &settings = m_store.settings();
    // setCurrent() does not emit chosen(), so showing the store's mode does not call
    // applyLinkMode() again.
    m_mode->setCurrent(settings.linkMode ? linkedChoice : demoChoice);
    m_host->showValue(settings.host);
    m_port->showPort(settings.port);
    // The cast gives the list a single element type, as the note is a QLabel and the others are
    // held as QWidget.
    for (QWidget *linkedOnly : {m_address, m_pairing, m_status, static_cast<QWidget *>(m_apiNote)})
        linkedOnly->setVisible(settings.linkMode);
}

// Also runs while demo mode hides the line, so the text is current when linked mode shows it.
void ConnectionRow::showLinkStatus()
{
    const LinkStatus &status = m_store.linkStatus();
    m_statusDot->setColor(status.broken() ? SB::alert : SB::teal);
    setTextIfChanged(m_statusText, status.text());
}
