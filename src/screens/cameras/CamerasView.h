#pragma once

#include "model/LiveState.h"

#include <QList>
#include <QWidget>

class AppStore;
class CameraCard;
class CameraGridLayout;
class QLabel;

// The cameras section: a card for every camera of the site, in the live state's order, in a
// grid that fits as many columns as the width allows. In linked mode cameras come, go and
// change their online flag with each poll; a card is made only for a camera that was not
// listed before and kept, updated in place, for as long as its camera is listed.
class CamerasView : public QWidget {
    Q_OBJECT

public:
    CamerasView(AppStore &store, QWidget *parent);

    // In the order shown.
    QList<CameraCard *> cards() const { return m_cards; }
    QWidget *grid() const { return m_grid; }

private:
    void stateChanged();
    // Whether what the cards say of each camera is live now.
    void showPicture();

    AppStore &m_store;
    QLabel *m_connectLine = nullptr;
    QWidget *m_grid = nullptr;
    CameraGridLayout *m_layout = nullptr;
    QList<CameraInfo> m_cameras;
    QList<CameraCard *> m_cards;
};
