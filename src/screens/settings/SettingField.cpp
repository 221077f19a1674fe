#include "screens/settings/SettingField.h"

#include "design/SBFont.h"
#include "design/SBMetrics.h"
#include "design/components/PageMenu.h"
#include "screens/settings/ControlStyle.h"

#include <QFocusEvent>
#include <QTimer>

namespace {

constexpr qreal fontSize = 13;
constexpr int fieldHeight = 28;
constexpr int textInset = SBMetrics::space6;

} // namespace

SettingField::SettingField(const QString &title, int width, QWidget *parent)
    : QLineEdit(parent)
    , m_settleTimer(new QTimer(this))
{
    ControlStyle::apply(this);
    PageMenu::styleContextMenus(this);
    setFont(SBFont::text(fontSize));
    setFixedSize(width, fieldHeight);
    setTextMargins(textInset, 0, textInset, 0);
    setPlaceholderText(title);
    setAccessibleName(title);

    m_settleTimer->setSingleShot(true);
    m_settleTimer->setInterval(settleDelayMs);
    connect(m_settleTimer, &QTimer::timeout, this, &SettingField::settle);
    connect(this, &QLineEdit::textEdited, this, [this] {
        m_edited = true;
        m_settleTimer->start();
    });
    connect(this, &QLineEdit::editingFinished, this, &SettingField::settle);
}

void SettingField::showValue(const QString &value)
{
    m_value = value;
    if (!hasFocus() && text() != value)
        setText(value);
}

void SettingField::settle()
{
    m_settleTimer->stop();
    if (!m_edited || !hasAcceptableInput())
        return;
    m_edited = false;
    Q_EMIT settled(text());
}

void SettingField::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    // Opening the field's own context menu does not end the edit.
    if (event->reason() == Qt::PopupFocusReason)
        return;
    // An edit left unfinished (an empty or impossible value) is dropped: the field goes back
    // to the value the model holds, which may have changed while the user was typing.
    m_settleTimer->stop();
    m_edited = false;
    if (text() != m_value)
        setText(m_value);
}
