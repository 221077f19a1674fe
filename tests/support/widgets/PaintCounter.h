/*
 * Sees the application's events through a filter on qApp and counts the paint events meant for the
 * watched widget or, on request, for those inside it. It lets every event through, so painting
 * goes on as usual. The application object must exist when a counter is created and when it is
 * destroyed.
 */
#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QPointer>
#include <QWidget>

// Counts the paint events that reach a widget, or that widget and everything inside it.
class PaintCounter : public QObject {
public:
    enum class Reach { widget, widgetAndChildren };

    explicit PaintCounter(QWidget *watched, Reach reach = Reach::widget)
        : m_watched(watched)
        , m_reach(reach)
    {
        qApp->installEventFilter(this);
    }
    ~PaintCounter() override { qApp->removeEventFilter(this); }

    int count() const { return m_count; }
    void reset() { m_count = 0; }

protected:
    bool eventFilter(QObject *object, QEvent *event) override
    {
        if (event->type() != QEvent::Paint || !object->isWidgetType() || !m_watched)
            return false;
        const auto *widget = static_cast<QWidget *>(object);
        // isAncestorOf() stays within one window, so a dialog that has the watched widget as its
        // parent isn't counted.
        if (widget == m_watched
            || (m_reach == Reach::widgetAndChildren && m_watched->isAncestorOf(widget)))
            ++m_count;
        return false;
    }

private:
    // Turns null when the widget is deleted, after which nothing more is counted.
    QPointer<QWidget> m_watched;
    Reach m_reach;
    int m_count = 0;
};
