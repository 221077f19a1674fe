#pragma once

#include <QString>
#include <QWidget>

class BesideOrBelow;
class QLabel;
class TextButton;

// Under "Save report…" once a report is saved: "Saved {file} · Open · Show in folder", the two
// last ones links to the desktop; the links go to the next line when the name leaves no room
// for them. After a save that failed, what went wrong instead, in the same plain words.
class SavedReportLine : public QWidget {
    Q_OBJECT

public:
    explicit SavedReportLine(QWidget *parent);

    void showSaved(const QString &path);
    void showFailed(const QString &reason);
    // The file it tells of; empty after a failure.
    QString path() const { return m_path; }
    QString text() const;
    TextButton *openButton() const { return m_open; }
    TextButton *showButton() const { return m_show; }

Q_SIGNALS:
    void openRequested(const QString &path);
    void showRequested(const QString &path);

private:
    QLabel *m_text;
    QWidget *m_links;
    TextButton *m_open;
    TextButton *m_show;
    QString m_path;
};
