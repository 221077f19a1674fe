#pragma once

#include "design/components/Baseline.h"
#include "design/components/Surface.h"
#include "model/Notice.h"

#include <QFont>
#include <QWidget>

class QLabel;

// One line of a log: the notice's time of day with its seconds, in steady digits, then its
// text, wrapping as far down as it needs. Both share the first baseline.
//
//   ┌ textInset ─────┐
//   10:47:05 PM       Driveway camera: someone you don't
//                     know
//
// The text starts at `textInset` unless the locale writes its times so long that the widest
// of them would come closer to the text than `timeGap`; then it starts that far after it. The
// widest time of the locale, not the widest one shown, so every line of a log keeps one column
// whichever notices it shows.
class LogLine : public QWidget, public FirstBaseline {
    Q_OBJECT

public:
    enum class TextColor { plain, byLevel };

    struct Style {
        qreal timeSizePt;
        qreal textSizePt;
        int textInset;
        int timeGap;
        TextColor textColor;
        // On the navy of the live page the time and the plain and informative lines take the
        // dark surface's colours.
        Surface surface = Surface::light;
    };

    LogLine(const Style &style, QWidget *parent);

    const Notice &notice() const { return m_notice; }
    QString timeText() const { return m_time; }
    QString text() const;
    // How wide this line's time is drawn.
    int timeWidth() const;
    // Repaints only what the new notice changes.
    void setNotice(const Notice &notice);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    int firstBaseline() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void placeText();

    const TextColor m_textColor;
    const Surface m_surface;
    const QFont m_timeFont;
    const int m_textLeft;
    QLabel *const m_text;
    Notice m_notice;
    QString m_time;
    // The height at the last width asked for: every new notice shifts the text of every line
    // of the live log, and its layout asks each line several times over for the same width.
    mutable int m_heightWidth = -1;
    mutable int m_height = 0;
};
