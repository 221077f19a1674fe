#pragma once

#include "Section.h"

#include <QWidget>

#include <array>

class AppStore;
class FadeLayer;
class QStackedWidget;
class Sidebar;

// The main window's content: the sidebar beside the page of the selected section, and over
// everything the approval alert (while a launch waits for the user) and the welcome (while
// onboarding is pending), the welcome on top.
class RootView : public QWidget {
    Q_OBJECT

public:
    static constexpr int sidebarWidth = 232;

    RootView(AppStore &store, QWidget *parent);

    QWidget *page(Section section) const { return m_pages[static_cast<std::size_t>(section)]; }
    FadeLayer *approvalLayer() const { return m_approval; }
    FadeLayer *welcomeLayer() const { return m_welcome; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void showSection();
    void updateLayers();

    AppStore &m_store;
    QStackedWidget *m_stack = nullptr;
    std::array<QWidget *, allCases<Section>().size()> m_pages{};
    FadeLayer *m_approval = nullptr;
    FadeLayer *m_welcome = nullptr;
};
