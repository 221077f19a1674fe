/*
 * Maps each section to a newly made view and makes the two covering layers' contents, so RootView
 * needs none of the concrete view classes. Nothing is cached here: every call makes another
 * widget, owned by the parent passed in.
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
        // The history view is handed the report functions here, so the PDF code is joined to it
        // from outside.
        history->setReportWriter({IncidentReport::suggestedFileName, IncidentReport::writePdf, {}});
        return history;
    }
    if (section == Section::cameras)
        return new CamerasView(store, parent);
    if (section == Section::settings)
        return new SettingsView(store, parent);
    // A section not handled above gets an empty widget rather than null, because RootView::page
    // adds the result to its stack and takes null to mean not made yet.
    return new QWidget(parent);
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
