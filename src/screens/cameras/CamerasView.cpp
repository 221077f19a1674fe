/*
 * Keeps one card for each camera in the store's state and reuses cards from one state to the next.
 * stateChanged() matches cards to cameras by id, makes or removes cards where needed and puts them
 * in order; showPicture() then tells each card's pill whether its online flag can be relied on.
 * The line about the connection follows limitsEditable() separately. Cards listen to the store for
 * their own settings, so this view passes on only the camera's facts.
 */
#include "screens/cameras/CamerasView.h"

#include "design/components/Page.h"
#include "screens/cameras/CameraCard.h"
#include "screens/cameras/CameraGridLayout.h"
#include "screens/cameras/CameraStatusPill.h"
#include "screens/common/LimitsNotes.h"
#include "store/AppStore.h"

#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

CamerasView::CamerasView(AppStore &store, QWidget *parent)
    : QWidget(parent)
    , m_store(store)
{
    auto *content = new QWidget(this);
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_connectLine = LimitsNotes::connectLine(content);
    m_grid = new QWidget(content);
    m_layout = new CameraGridLayout(m_grid);
    column->addWidget(m_connectLine);
    column->addWidget(m_grid, 1);
    auto *page =
        new Page({u"Cameras \u00b7 UniFi Protect"_s, u"What sets off "_s, u"an alert"_s, u"."_s,
                  u"Each camera can alert on faces it doesn't recognise, and optionally "
                  u"on any person it sees. People you've named in UniFi Protect never "
                  u"trigger the drone."_s},
                 Page::Scroll::yes, nullptr, content, this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(page);

    connect(&store, &AppStore::stateChanged, this, &CamerasView::stateChanged);
    // The switches are corvane's in linked mode: while it cannot be reached, the cards say why
    // they cannot be changed.
    connect(&store, &AppStore::limitsChanged, this,
            [this] { m_connectLine->setVisible(!m_store.limitsEditable()); });
    connect(&store, &AppStore::pictureChanged, this, &CamerasView::showPicture);
    // The signals tell only of changes, so the present state is brought in by hand here and on the
    // next line.
    stateChanged();
    m_connectLine->setVisible(!m_store.limitsEditable());
}

void CamerasView::showPicture()
{
    // Whether each camera is live now is known only from a live picture.
    const bool known = m_store.picture().kind() == LivePicture::Kind::live;
    for (CameraCard *card : std::as_const(m_cards))
        card->statusPill()->setKnown(known);
}

void CamerasView::stateChanged()
{
    const QList<CameraInfo> &cameras = m_store.state().site.cameras;
    // The state can change for reasons other than its cameras; the cards are then left untouched.
    if (cameras == m_cameras)
        return;
    m_cameras = cameras;

    QList<CameraCard *> cards;
    // Starts with every present card; each one matched to a camera is taken out, so what remains
    // at the end belongs to cameras no longer listed.
    QList<CameraCard *> unused = m_cards;
    for (const CameraInfo &camera : cameras) {
        const auto same = std::find_if(unused.begin(), unused.end(), [&](const CameraCard *card) {
            return card->camera().id == camera.id;
        });
        CameraCard *card = nullptr;
        if (same != unused.end()) {
            // Read before erase(), which makes the iterator invalid. Taking the card out also
            // means that a second entry with the same id gets a card of its own instead of sharing
            // this one.
            card = *same;
            unused.erase(same);
            card->setCamera(camera);
        } else {
            card = new CameraCard(m_store, camera, m_grid);
            m_layout->addWidget(card);
        }
        // The number of cards placed so far is this card's index. Going from A, B, C to C, A: C
        // moves to 0, giving C, A, B, then A to 1, and B is left over for the loop below.
        m_layout->moveWidget(card, int(cards.size()));
        cards.append(card);
    }
    // Later, not now: a card going may hold the switch whose click led here.
    for (CameraCard *card : std::as_const(unused)) {
        // Out of the layout and hidden at once, so the card leaves no gap while its deletion waits
        // for the event loop.
        m_layout->removeWidget(card);
        card->hide();
        card->deleteLater();
    }
    // Replaced before showPicture(), which walks m_cards: new cards must be told too, as their
    // pills start out as known.
    m_cards = cards;
    showPicture();
}
