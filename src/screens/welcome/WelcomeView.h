#pragma once

#include <QWidget>

class AppStore;
class ArtImage;
class WelcomeScrim;

// The first-start scene over the whole window: the hero picture under a navy shade, what the
// system does in three steps, and two ways in: explore the built-in demo or connect to the
// corvane server. The root view fades it in and out; this view only writes to the store.
class WelcomeView : public QWidget {
    Q_OBJECT

public:
    WelcomeView(AppStore &store, QWidget *parent);

    // Starts decoding the hero for a welcome of `size` points at `devicePixelRatio` before the
    // view is made, so that a first start need not wait for the picture when it paints.
    static void prefetchHero(QSize size, qreal devicePixelRatio);

    // Closes the welcome for good (until it is asked for again). `link` also opens the
    // settings page, where the connection is set up; neither changes the mode the app runs in.
    void finish(bool link);

protected:
    void resizeEvent(QResizeEvent *event) override;
    // The focus the welcome is given goes on to its first choice.
    void focusInEvent(QFocusEvent *event) override;

private:
    QWidget *makeSteps();
    QWidget *makeButtons();

    AppStore &m_store;
    ArtImage *const m_hero;
    WelcomeScrim *const m_scrim;
    QWidget *m_firstChoice = nullptr;
};
