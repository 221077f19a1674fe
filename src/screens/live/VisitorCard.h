#pragma once

#include "model/LiveState.h"

#include <QWidget>

class ArtImage;
class QLabel;

// Who the drone is watching: the spotting camera's still, the visitor's name and one line on
// where they were seen, how sure recognition is and which side of the boundary they are on.
class VisitorCard : public QWidget {
    Q_OBJECT

public:
    explicit VisitorCard(QWidget *parent);

    // `camera` is the camera that spotted the visitor, or null when the site has none by that id.
    void setVisitor(const Visitor &visitor, const CameraInfo *camera);

private:
    ArtImage *m_snapshot;
    QLabel *m_label;
    QLabel *m_detail;
    QString m_snapshotName;
};
