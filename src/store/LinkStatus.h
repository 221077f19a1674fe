#pragma once

#include <QString>

// How the link to the server stands, as the sidebar and the settings screen show it.
class LinkStatus {
public:
    // notCorvane: the address answers, but not as corvane; its payload is the whole sentence.
    // unpaired: linked mode, but this computer holds no pairing, so nothing is requested.
    // unknownToServer: corvane refused the token (the pairing was revoked, or corvane reset).
    // identityChanged: the server did not show the pinned certificate; nothing was sent.
    enum class Kind {
        connected,
        failed,
        notCorvane,
        demo,
        connecting,
        unpaired,
        unknownToServer,
        identityChanged
    };

    static LinkStatus connected(QString version) { return {Kind::connected, std::move(version)}; }
    static LinkStatus failed(QString reason) { return {Kind::failed, std::move(reason)}; }
    static LinkStatus notCorvane(QString sentence)
    {
        return {Kind::notCorvane, std::move(sentence)};
    }
    static LinkStatus demo() { return {Kind::demo, {}}; }
    static LinkStatus connecting() { return {Kind::connecting, {}}; }
    static LinkStatus unpaired() { return {Kind::unpaired, {}}; }
    static LinkStatus unknownToServer() { return {Kind::unknownToServer, {}}; }
    // `fingerprints`: "expected 55:67:9A…, got 0B:8D:A2…".
    static LinkStatus identityChanged(QString fingerprints)
    {
        return {Kind::identityChanged, std::move(fingerprints)};
    }

    Kind kind() const { return m_kind; }
    // A link that does not work: corvane can't be reached, what answers is not corvane, or it
    // refuses this computer. The status line marks it as an alarm.
    bool broken() const;
    // The server's version when connected, the reason when failed, the sentence when it is not
    // corvane, the two fingerprints when the identity changed, else empty.
    const QString &payload() const { return m_payload; }
    QString text() const;

    friend bool operator==(const LinkStatus &, const LinkStatus &) = default;

private:
    LinkStatus(Kind kind, QString payload)
        : m_kind(kind)
        , m_payload(std::move(payload))
    {}

    Kind m_kind;
    QString m_payload;
};
