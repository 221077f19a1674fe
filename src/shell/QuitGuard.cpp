/*
 * Chooses between quitting at once and asking first. With no mission under way request() emits
 * quitting straight away; otherwise it brings the window forward and puts up an overlay whose
 * confirmation is passed on as quitting. A QPointer tracks the overlay and turns null when it is
 * deleted, so a later request can ask anew.
 */
#include "shell/QuitGuard.h"

#include "store/AppStore.h"

#include <QWidget>

using namespace Qt::Literals::StringLiterals;

QuitGuard::QuitGuard(AppStore &store, QWidget *window)
    : QObject(window)
    , m_store(store)
    , m_window(window)
{}

ConfirmOverlay::Texts QuitGuard::texts(const AppStore &store)
{
    // Whatever is not airborne is worded as a waiting alert, so this fits only while a mission is
    // under way. Airborne in demo mode gives "The flight ends here."
    const bool flying = airborne(store.state().phase);
    const bool linked = store.settings().linkMode;
    ConfirmOverlay::Texts texts{.lead = flying ? u"The drone is "_s : u"An alert is "_s,
                                .emphasis = flying ? u"in the air"_s : u"waiting"_s,
                                .tail = u". Quit Corvane?"_s,
                                .message = {},
                                .confirm = u"Quit"_s,
                                .cancel = u"Keep Corvane open"_s};
    if (flying) {
        texts.message =
            linked ? u"corvane keeps flying it; you can follow it again when you come back."_s
                   : u"The flight ends here."_s;
    } else {
        texts.message =
            linked ? u"corvane keeps the alert waiting, but no one can answer it on this computer "
                     u"until you come back."_s
                   : u"The alert ends here, as if you had ignored it."_s;
    }
    return texts;
}

void QuitGuard::request()
{
    if (!m_store.missionUnderWay()) {
        Q_EMIT quitting();
        return;
    }
    if (m_window->isMinimized())
        m_window->showNormal();
    else
        m_window->show();
    m_window->raise();
    m_window->activateWindow();
    // A repeated request raises the question already there instead of stacking a second one.
    if (m_question) {
        m_question->raise();
        return;
    }
    m_question = new ConfirmOverlay(texts(m_store), SBButtonStyle::Kind::danger, m_window);
    m_question->setObjectName(u"quitConfirmation"_s);
    connect(m_question, &ConfirmOverlay::confirmed, this, &QuitGuard::quitting);
}
