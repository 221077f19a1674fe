/*
 * Turns text into a port number and back. The validator and parsePort() share number() for
 * reading, and both apply the limits from the header. Once SettingField reports a settled edit,
 * its text is parsed and passed on as portSettled().
 */
#include "screens/settings/PortField.h"

#include <QLocale>
#include <QValidator>

#include <algorithm>

namespace {

QLocale ungrouped(QLocale locale)
{
    // Leaves group separators out when writing and rejects them when reading.
    locale.setNumberOptions(QLocale::OmitGroupSeparator | QLocale::RejectGroupSeparator);
    return locale;
}

bool allDigits(const QString &text)
{
    return std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.isDigit(); });
}

std::optional<qint64> number(const QString &text)
{
    // allDigits() is true for empty text, hence the separate test. Signs and spaces are not
    // digits, so "+80" is refused.
    if (text.isEmpty() || !allDigits(text))
        return std::nullopt;
    bool ok = false;
    // The locale's own digits first; plain ASCII digits are understood everywhere.
    qint64 value = ungrouped(QLocale()).toLongLong(text, &ok);
    if (!ok)
        value = QLocale::c().toLongLong(text, &ok);
    // A digit string too long for qint64 fails both conversions and gives no value.
    return ok ? std::optional(value) : std::nullopt;
}

class PortValidator : public QValidator {
public:
    using QValidator::QValidator;

    State validate(QString &input, int &) const override
    {
        // Intermediate lets the user clear the field before typing a new port, while
        // hasAcceptableInput() stays false and nothing settles.
        if (input.isEmpty())
            return Intermediate;
        const std::optional<qint64> value = number(input);
        // 65536 is refused at once, since further digits could only make it larger.
        if (!value || *value > PortField::highest)
            return Invalid;
        // "0" can still become a port as more digits follow.
        return *value >= PortField::lowest ? Acceptable : Intermediate;
    }
};

} // namespace

PortField::PortField(const QString &title, int width, QWidget *parent)
    : SettingField(title, width, parent)
{
    setValidator(new PortValidator(this));
    setInputMethodHints(Qt::ImhDigitsOnly);
    connect(this, &SettingField::settled, this, [this](const QString &typed) {
        if (const std::optional<qint64> port = parsePort(typed))
            Q_EMIT portSettled(*port);
    });
}

void PortField::showPort(qint64 port)
{
    // Goes through showValue(), so a field with focus keeps its text.
    showValue(portText(port));
}

QString PortField::portText(qint64 port)
{
    return ungrouped(QLocale()).toString(port);
}

std::optional<qint64> PortField::parsePort(const QString &text)
{
    const std::optional<qint64> value = number(text);
    if (!value || *value < lowest || *value > highest)
        return std::nullopt;
    return value;
}
