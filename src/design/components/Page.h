#pragma once

#include <QWidget>

#include <optional>

class Eyebrow;
class Headline;
class Paragraph;

// The frame of the text-heavy pages (overview, cameras, settings): an eyebrow, a headline with
// an emphasised middle, an optional lede and the page's own controls on the right, then the
// page's content; the whole column optionally scrolls.
//
//   ┌ 40 ──────────────────────────────── ≤ 1400 wide ─────────────┐ 48 above
//   │ EYEBROW                                                      │
//   │ Headline with emphasis.                 ≥ 24   [trailing]     │
//   │ Lede, at most 640 wide                                       │
//   │ 24                                                           │
//   │ content                                                      │ 32 below
class Page : public QWidget {
    Q_OBJECT

public:
    enum class Scroll { no, yes };

    struct Texts {
        QString eyebrow;
        QString lead;
        QString emphasis;
        QString tail;
        std::optional<QString> lede;
    };

    // The page takes ownership of `trailing` (may be null) and `content`.
    Page(const Texts &texts, Scroll scroll, QWidget *trailing, QWidget *content, QWidget *parent);

    void setEyebrow(const QString &text);
    void setHeadline(const QString &lead, const QString &emphasis, const QString &tail);
    void setLede(const QString &text);

private:
    Eyebrow *m_eyebrow = nullptr;
    Headline *m_headline = nullptr;
    Paragraph *m_lede = nullptr;
};
