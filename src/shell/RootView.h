#pragma once

#include "model/Section.h"
#include "shell/FadeLayer.h"

#include <QUuid>
#include <QWidget>

#include <array>

class Announcer;
class AppStore;
class QHBoxLayout;
class QStackedWidget;
class Sidebar;

// The main window's content: the sidebar beside the page of the selected section, and over
// everything the approval alert (while a launch waits for the user) and the welcome (while
// onboarding is pending), the welcome on top.
class RootView : public QWidget {
    Q_OBJECT

public:
    static constexpr int sidebarWidth = 232;

    // `initialSize` is the size the view will first be shown at: what covers it at start is
    // laid out at that size once, rather than first at a child widget's default size.
    RootView(AppStore &store, QWidget *parent, QSize initialSize = {});

    // Where the flight's notices are spoken as they arrive.
    Announcer *announcer() const { return m_announcer; }
    // The page of a section, made the first time it is needed.
    QWidget *page(Section section);
    FadeLayer *approvalLayer() const { return m_approval; }
    FadeLayer *welcomeLayer() const { return m_welcome; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void showSection();
    // Where the focus goes when what had it leaves: the first control of the page shown.
    void focusPage();
    void updateLayers(FadeLayer::Transition transition);
    void placeLayers();
    void speakNewNotices();

    AppStore &m_store;
    // The sidebar and the pages: hidden while the opaque welcome covers them, so that a first
    // start paints (and loads) only what the user sees.
    QWidget *m_base = nullptr;
    QHBoxLayout *m_baseLayout = nullptr;
    Sidebar *m_sidebar = nullptr;
    QStackedWidget *m_stack = nullptr;
    std::array<QWidget *, allCases<Section>().size()> m_pages{};
    FadeLayer *m_approval = nullptr;
    FadeLayer *m_welcome = nullptr;
    Announcer *m_announcer = nullptr;
    QUuid m_lastNotice;
};
