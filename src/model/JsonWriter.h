#pragma once

// Writes compact JSON straight into bytes, for the model's encoders: no tree of values is
// built first (QJsonDocument's costs several times as much). Internal to the model.

#include "model/JsonCoding.h"

#include <QByteArray>
#include <QDateTime>
#include <QStringView>
#include <QUuid>

#include <string_view>

class JsonWriter {
public:
    explicit JsonWriter(JsonForm form)
        : m_form(form)
    {}

    JsonForm form() const { return m_form; }
    QByteArray take();

    void beginObject() { open('{'); }
    void endObject() { close('}'); }
    void beginArray() { open('['); }
    void endArray() { close(']'); }
    // A member's key, already spelled as the form spells it (plain ASCII, nothing to escape).
    void key(std::string_view name);
    // A member's key exactly as given (camera ids, which are data, not field names).
    void rawKey(QStringView key);

    void value(bool b);
    // A number that is not finite has no JSON form and is written as null, as Qt does.
    // Numbers are written in their shortest form that reads back exactly.
    void value(double d);
    void value(qint64 n);
    void value(QStringView text);
    // In the date form of the writer's JSON form; "" for an invalid time.
    void value(const QDateTime &time);
    // 8-4-4-4-12 hexadecimal digits, without braces.
    void value(const QUuid &id);

private:
    // Room for n more bytes; returns where they go. wrote() takes the end of what went there.
    char *room(qsizetype n)
    {
        if (m_size + n > m_out.size())
            grow(m_size + n);
        return m_data + m_size;
    }
    void wrote(const char *end) { m_size = end - m_data; }
    void grow(qsizetype needed);
    // Every value but the first of its container follows a comma.
    char *beginValue(qsizetype n)
    {
        char *out = room(n + 1);
        if (m_needComma)
            *out++ = ',';
        m_needComma = true;
        return out;
    }
    void open(char bracket)
    {
        char *out = beginValue(1);
        *out++ = bracket;
        wrote(out);
        m_needComma = false;
    }
    void close(char bracket)
    {
        char *out = room(1);
        *out++ = bracket;
        wrote(out);
        m_needComma = true;
    }
    char *string(char *out, QStringView text);

    JsonForm m_form;
    QByteArray m_out;
    char *m_data = nullptr;
    qsizetype m_size = 0;
    bool m_needComma = false;
};
