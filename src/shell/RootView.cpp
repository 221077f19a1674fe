#include "shell/RootView.h"

#include "design/accessibility/AccessibleRole.h"
#include "design/accessibility/Announcer.h"
#include "shell/FadeLayer.h"
#include "shell/Screens.h"
#include "shell/Sidebar.h"
#include "store/AppStore.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QStackedWidget>

namespace {

constexpr int approvalFadeMs = 200;
constexpr qreal approvalFromScale = 0.98;
constexpr int welcomeFadeMs = 250;

} // namespace

RootView::RootView(AppStore &store, QWidget *parent, QSize initialSize)
    : QWidget(parent)
    , m_store(store)
{

    // Its interface leaves out what a layer covers.
    AccessibleRole::set(this, QAccessible::Client);
    auto *root = new QHBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    m_base = new QWidget(this);
    root->addWidget(m_base);
    m_baseLayout = new QHBoxLayout(m_base);
    m_baseLayout->setContentsMargins(0, 0, 0, 0);
    m_baseLayout->setSpacing(0);
    m_stack = new QStackedWidget(m_base);
    m_stack->setAutoFillBackground(true);
    m_baseLayout->addWidget(m_stack, 1);

    m_approval = new FadeLayer(
        [&store](QWidget *parent) { return Screens::makeApprovalOverlay(store, parent); },
        approvalFadeMs, approvalFromScale, this);
    m_welcome =
        new FadeLayer([&store](QWidget *parent) { return Screens::makeWelcome(store, parent); },
                      welcomeFadeMs, 1.0, this);
    if (!initialSize.isEmpty()) {
        resize(initialSize);
        // A hidden view gets its resize event only when shown: the layers are placed now.
        placeLayers();
    }

    m_announcer = new Announcer(this);
    connect(m_approval, &FadeLayer::coveringChanged, this,
            [this](bool covering) { AccessibleRole::setCovered(m_base, covering); });
    connect(m_welcome, &FadeLayer::coveringChanged, this, [this](bool covering) {
        AccessibleRole::setCovered(m_approval, covering);
        m_base->setVisible(!covering);
        if (!covering)
            showSection();
    });
    connect(m_approval, &FadeLayer::focusReleased, this, &RootView::focusPage);
    connect(m_welcome, &FadeLayer::focusReleased, this, &RootView::focusPage);
    connect(&m_store, &AppStore::sectionChanged, this, &RootView::showSection);
    connect(&m_store, &AppStore::stateChanged, this, [this] {
        updateLayers(FadeLayer::Transition::fade);
        speakNewNotices();
    });
    m_lastNotice = m_store.state().notices.isEmpty() ? QUuid() : m_store.state().notices.first().id;
    connect(&m_store, &AppStore::showWelcomeChanged, this,
            [this] { updateLayers(FadeLayer::Transition::fade); });
    connect(&m_store, &AppStore::pictureChanged, this,
            [this] { updateLayers(FadeLayer::Transition::fade); });
    // What covers the window at start is simply there: there is nothing to fade from.
    updateLayers(FadeLayer::Transition::immediate);
    showSection();
}

QWidget *RootView::page(Section section)
{
    QWidget *&page = m_pages[static_cast<std::size_t>(section)];
    if (!page) {
        page = Screens::makePage(section, m_store, m_stack);
        m_stack->addWidget(page);
    }
    return page;
}

void RootView::showSection()
{
    // The sidebar and a page under the welcome wait until the welcome goes.
    if (m_welcome->isCovering())
        return;
    if (!m_sidebar) {
        m_sidebar = new Sidebar(m_store, m_base);
        m_sidebar->setFixedWidth(sidebarWidth);
        m_baseLayout->insertWidget(0, m_sidebar);
    }
    QWidget *before = m_stack->currentWidget();
    QWidget *shown = page(m_store.section());
    if (shown == before)
        return;
    // The focus in a page that goes, or left on the window itself, follows to the new page; on
    // the sidebar it stays where the user is.
    QWidget *focused = QApplication::focusWidget();
    const bool follow = focused && (focused == this || (before && before->isAncestorOf(focused)));
    m_stack->setCurrentWidget(shown);
    if (follow)
        focusPage();
}

void RootView::focusPage()
{
    if (m_welcome->isCovering() || m_approval->isCovering())
        return;
    Screens::focusFirstControl(m_store.section(), page(m_store.section()));
}

void RootView::updateLayers(FadeLayer::Transition transition)
{
    // An alert in a picture that is not the server's (the simulator's, before the first state
    // in linked mode) is no alert of the grounds.
    const bool alert = m_store.state().phase == Phase::awaitingApproval
                       && m_store.picture().kind() != LivePicture::Kind::none;
    m_approval->setShown(alert, transition);
    m_welcome->setShown(m_store.showWelcome(), transition);
    // The welcome covers the approval alert too.
    m_welcome->raise();
}

void RootView::speakNewNotices()
{
    // The log is newest first: what came in since the last look is spoken, oldest first,
    // wherever the user is in the window. A log with nothing of the last one in it (a server
    // that restarted, another mission) is not read out whole: only its newest line.
    const QList<Notice> &notices = m_store.state().notices;
    const QUuid newest = notices.isEmpty() ? QUuid() : notices.first().id;
    if (newest == m_lastNotice)
        return;
    qsizetype fresh = 0;
    while (fresh < notices.size() && notices[fresh].id != m_lastNotice)
        ++fresh;
    m_lastNotice = newest;
    if (fresh == notices.size())
        fresh = qMin<qsizetype>(fresh, 1);
    for (qsizetype i = fresh - 1; i >= 0; --i)
        m_announcer->announce(notices[i].text);
}

void RootView::placeLayers()
{
    m_approval->setGeometry(rect());
    m_welcome->setGeometry(rect());
}

void RootView::resizeEvent(QResizeEvent *)
{
    placeLayers();
}
