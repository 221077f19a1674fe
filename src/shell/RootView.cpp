#include "RootView.h"

#include "AppStore.h"
#include "FadeLayer.h"
#include "Screens.h"
#include "Sidebar.h"

#include <QHBoxLayout>
#include <QStackedWidget>

namespace {

constexpr int approvalFadeMs = 200;
constexpr qreal approvalFromScale = 0.98;
constexpr int welcomeFadeMs = 250;

} // namespace

RootView::RootView(AppStore &store, QWidget *parent)
    : QWidget(parent)
    , m_store(store)
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto *sidebar = new Sidebar(store, this);
    sidebar->setFixedWidth(sidebarWidth);
    layout->addWidget(sidebar);

    m_stack = new QStackedWidget(this);
    m_stack->setAutoFillBackground(true);
    for (const Section section : allCases<Section>()) {
        QWidget *page = Screens::makePage(section, store, m_stack);
        m_pages[static_cast<std::size_t>(section)] = page;
        m_stack->addWidget(page);
    }
    layout->addWidget(m_stack, 1);

    m_approval = new FadeLayer(Screens::makeApprovalOverlay(store, nullptr), approvalFadeMs,
                               approvalFromScale, this);
    m_welcome = new FadeLayer(Screens::makeWelcome(store, nullptr), welcomeFadeMs, 1.0, this);

    connect(&m_store, &AppStore::sectionChanged, this, &RootView::showSection);
    connect(&m_store, &AppStore::stateChanged, this, &RootView::updateLayers);
    connect(&m_store, &AppStore::showWelcomeChanged, this, &RootView::updateLayers);
    showSection();
    updateLayers();
}

void RootView::showSection()
{
    m_stack->setCurrentWidget(page(m_store.section()));
}

void RootView::updateLayers()
{
    m_approval->setShown(m_store.state().phase == Phase::awaitingApproval);
    m_welcome->setShown(m_store.showWelcome());
    // The welcome covers the approval alert too.
    m_welcome->raise();
}

void RootView::resizeEvent(QResizeEvent *)
{
    m_approval->setGeometry(rect());
    m_welcome->setGeometry(rect());
}
