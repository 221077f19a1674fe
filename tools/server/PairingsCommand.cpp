/*
 * Carries out the one-off pairing commands on a Pairings object and turns each outcome into a line
 * of text and an exit code. Results go to stdout and failures to stderr, so a script can capture
 * the one without the other.
 */
#include "PairingsCommand.h"

#include "Pairings.h"
#include "pairing/PairingProtocol.h"

#include <QStringList>

#include <cstdio>

using namespace Qt::Literals::StringLiterals;

namespace {

// The command was understood but could not be done: the file can't be written, or the id is
// unknown.
constexpr int failedExitCode = 1;
// The command line itself was at fault.
constexpr int usageExitCode = 2;

void print(std::FILE *stream, const QString &line)
{
    std::fputs((line + u'\n').toUtf8().constData(), stream);
}

QString timeText(const QDateTime &time)
{
    return time.toUTC().toString(u"yyyy-MM-dd HH:mm 'UTC'"_s);
}

} // namespace

namespace PairingsCommand {

// Having nothing to list is a success too.
int list(Pairings &pairings)
{
    const QList<PairedComputer> computers = pairings.list();
    if (computers.isEmpty()) {
        print(stdout, u"No computer is paired."_s);
        return 0;
    }
    // Starts at the length of the heading "NAME", so a list of shorter names still lines up under
    // it.
    qsizetype nameWidth = 4;
    for (const PairedComputer &computer : computers)
        nameWidth = std::max(nameWidth, computer.name.size());
    // Taken from the first row alone, as the ids that Pairings::add() makes are all of one length.
    const qsizetype idWidth = computers.front().id.size();
    // A negative width pads on the right, which aligns to the left. 20 is the length of a time
    // such as "2025-01-31 09:05 UTC".
    print(stdout, u"%1  %2  %3  %4"_s.arg(u"ID"_s, -idWidth)
                      .arg(u"NAME"_s, -nameWidth)
                      .arg(u"PAIRED"_s, -20)
                      .arg(u"LAST SEEN"_s));
    for (const PairedComputer &computer : computers) {
        print(stdout,
              u"%1  %2  %3  %4"_s.arg(computer.id, -idWidth)
                  .arg(computer.name, -nameWidth)
                  .arg(timeText(computer.paired), -20)
                  .arg(computer.lastSeen ? timeText(*computer.lastSeen) : u"never"_s));
    }
    return 0;
}

int revoke(Pairings &pairings, const QString &idOrAll)
{
    const std::optional<qsizetype> removed = pairings.revoke(idOrAll);
    if (!removed) {
        print(stderr, u"corvane-server: can't write the pairings file."_s);
        return failedExitCode;
    }
    // Only a single id that matches nothing is a failure. "all" on an empty list already has what
    // it asked for, and reports 0 pairings with exit code 0.
    if (*removed == 0 && idOrAll != u"all"_s) {
        print(stderr, u"corvane-server: no pairing has the id %1; --pairings lists them."_s.arg(
                          idOrAll));
        return failedExitCode;
    }
    print(stdout, *removed == 1 ? u"Revoked 1 pairing."_s
                                : u"Revoked %1 pairings."_s.arg(*removed));
    return 0;
}

// Makes a pairing without the code exchange: the token is random here instead of derived from a
// shared secret.
int tokenFor(Pairings &pairings, const QString &name)
{
    const QString clean = PairingProtocol::cleanName(name);
    if (clean.isEmpty()) {
        print(stderr, u"corvane-server: --token-for needs a name. See --help."_s);
        return usageExitCode;
    }
    const QByteArray token = PairingProtocol::randomBytes(PairingProtocol::tokenBytes);
    if (!pairings.add(clean, token)) {
        print(stderr, u"corvane-server: can't write the pairings file."_s);
        return failedExitCode;
    }
    // Printed only after the pairing is stored, and alone on its line. Pairings keeps just the
    // hash, so it can't be shown again.
    print(stdout, QString::fromLatin1(PairingProtocol::toText(token)));
    return 0;
}

} // namespace PairingsCommand
