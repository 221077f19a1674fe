#pragma once

#include <QString>

// How the link to the server stands, as the sidebar and the settings screen show it.
class LinkStatus {
public:
    // `notCorvane`: the address answers, but not as corvane; its payload is the whole sentence.
    enum class Kind { connected, failed, notCorvane, demo, connecting };

    static LinkStatus connected(QString version) { return {Kind::connected, std::move(version)}; }
    static LinkStatus failed(QString reason) { return {Kind::failed, std::move(reason)}; }
    static LinkStatus notCorvane(QString sentence)
    {
        return {Kind::notCorvane, std::move(sentence)};
    }
    static LinkStatus demo() { return {Kind::demo, {}}; }
    static LinkStatus connecting() { return {Kind::connecting, {}}; }

    Kind kind() const { return m_kind; }
    // The server's version when connected, the reason when failed, the sentence when it is not
    // corvane, else empty.
    const QString &payload() const { return m_payload; }
    QString text() const;
    // Polls fail: corvane can't be reached, or what answers is not corvane.
    bool failing() const { return m_kind == Kind::failed || m_kind == Kind::notCorvane; }

    friend bool operator==(const LinkStatus &, const LinkStatus &) = default;

private:
    LinkStatus(Kind kind, QString payload)
        : m_kind(kind)
        , m_payload(std::move(payload))
    {}

    Kind m_kind;
    QString m_payload;
};
