#include "store/CorvaneLimits.h"

#include "store/LinkStatus.h"

#include <QPointer>

#include <utility>

namespace {

// Ten ticks of 0.05 s add up to a hair under 0.5 in floating point; they still settle an edit.
constexpr double tickRounding = 1e-9;

QString refusalSentence(const Link::Error &error)
{
    if (error.kind == Link::Error::Kind::refused)
        return error.description;
    return LinkStatus::failed(error.description).text();
}

} // namespace

CorvaneLimits::CorvaneLimits(QObject *parent)
    : QObject(parent)
{}

void CorvaneLimits::stateArrived(const LiveState &state, const Settings &link,
                                 const Pairing &pairing)
{
    // A server that sends no revision keeps no settings to read.
    if (!state.settingsRevision || m_reading
        || (m_known && state.settingsRevision == m_readRevision))
        return;
    m_reading = true;
    const qint64 revision = *state.settingsRevision;
    const int stamp = m_knownStamp;
    const int generation = m_generation;
    QPointer<CorvaneLimits> self(this);
    Link::fetchSettings(link, pairing, [self, revision, stamp, generation](Link::SettingsResult result) {
        if (self && self->m_generation == generation)
            self->readAnswered(result, revision, stamp);
    });
}

void CorvaneLimits::readAnswered(const Link::SettingsResult &result, qint64 revision,
                                 int knownStamp)
{
    m_reading = false;
    const auto *settings = std::get_if<SafetySettings>(&result);
    // A failed read is tried again with the next state.
    if (!settings || knownStamp != m_knownStamp)
        return;
    m_readRevision = revision;
    if (*settings == m_known)
        return;
    // Changed elsewhere: a refusal of what was sent before no longer says how things stand.
    m_known = *settings;
    m_refusal.reset();
    Q_EMIT changed();
}

void CorvaneLimits::edit(const SafetySettings &limits, Pace pace)
{
    m_draftAge = pace == Pace::atOnce ? settleSeconds : 0;
    // Back where corvane stands, with nothing under way: there is nothing to write.
    if (limits == m_known && !m_sent)
        m_draft.reset();
    else
        m_draft = limits;
    m_refusal.reset();
    Q_EMIT changed();
}

void CorvaneLimits::tick(double dt, const Settings &link, const Pairing &pairing)
{
    if (!m_draft)
        return;
    m_draftAge += dt;
    if (!m_sent && m_draftAge >= settleSeconds - tickRounding)
        write(link, pairing);
}

void CorvaneLimits::write(const Settings &link, const Pairing &pairing)
{
    m_sent = m_draft;
    const int generation = m_generation;
    QPointer<CorvaneLimits> self(this);
    Link::putSettings(*m_sent, link, pairing, [self, generation](Link::SettingsResult result) {
        if (self && self->m_generation == generation)
            self->writeAnswered(result);
    });
}

void CorvaneLimits::writeAnswered(const Link::SettingsResult &result)
{
    const SafetySettings sent = *std::exchange(m_sent, std::nullopt);
    // A newer edit waits for its own answer; this one's matters only for what is known.
    const bool newest = m_draft == sent;
    if (const auto *kept = std::get_if<SafetySettings>(&result)) {
        ++m_knownStamp;
        m_known = *kept;
        if (newest)
            m_draft.reset();
    } else if (newest) {
        m_draft.reset();
        m_refusal = LimitsRefusal{sent, refusalSentence(std::get<Link::Error>(result))};
    }
    Q_EMIT changed();
}

void CorvaneLimits::reset()
{
    ++m_generation;
    const bool hadAnything = m_known || m_draft || m_refusal;
    m_known.reset();
    m_readRevision.reset();
    m_reading = false;
    m_draft.reset();
    m_draftAge = 0;
    m_sent.reset();
    m_refusal.reset();
    if (hadAnything)
        Q_EMIT changed();
}
