/*
 * Builds the widgets that RootView shows and puts the keyboard focus into a page. The section
 * picks the page's class, and the history page is also handed the functions that write and open
 * its reports. Each widget gets the parent passed in, which owns it.
 */
#include "shell/Screens.h"

#include "report/IncidentReport.h"
#include "screens/approval/ApprovalOverlay.h"
#include "screens/cameras/CamerasView.h"
#include "screens/history/HistoryView.h"
#include "screens/live/LiveView.h"
#include "screens/overview/OverviewView.h"
#include "screens/settings/SettingsView.h"
#include "screens/welcome/WelcomeView.h"
#include "shell/DesktopFiles.h"

#include <QWidget>

namespace Screens {

QWidget *makePage(Section section, AppStore &store, QWidget *parent)
{
    if (section == Section::overview)
        return new OverviewView(store, parent);
    if (section == Section::live)
        return new LiveView(store, {}, parent);
    if (section == Section::history) {
        auto *history = new HistoryView(store, parent);
        history->setReportWriter({
            .suggestedFileName = IncidentReport::suggestedFileName,
            .writePdf = IncidentReport::writePdf,
            .askPath = {},
            .writeCsv = IncidentReport::writeCsv,
            .open = DesktopFiles::open,
            .showInFolder = [](const QString &path,
                               QObject *context) { DesktopFiles::showInFolder(path, context); },
        });
        return history;
    }
    if (section == Section::cameras)
        return new CamerasView(store, parent);
    if (section == Section::settings)
        return new SettingsView(store, parent);
    // A section without a branch above gets an empty widget, so RootView::page has something other
    // than null to add to its stack.
    return new QWidget(parent);
}

void focusFirstControl(Section section, QWidget *page)
{
    // The cast is unchecked: the page must be the one makePage built for this section.
    if (section == Section::live) {
        static_cast<LiveView *>(page)->focusControls();
        return;
    }
    // The window's focus chain runs through every widget in it, the page's among them.
    for (QWidget *w = page->nextInFocusChain(); w && w != page; w = w->nextInFocusChain()) {
        // Tab reach is tested as a bit, so StrongFocus passes and ClickFocus does not. isVisible
        // is false under a hidden parent, so the page must be on screen first. The chain is a
        // ring: coming back to the page ends the search and leaves the focus as it was.
        if (page->isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus) && w->isVisible()
            && w->isEnabled() && !w->focusProxy()) {
            w->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
}

QWidget *makeApprovalOverlay(AppStore &store, QWidget *parent)
{
    return new ApprovalOverlay(store, parent);
}

QWidget *makeWelcome(AppStore &store, QWidget *parent)
{
    return new WelcomeView(store, parent);
}

} // namespace Screens
