#include "shell/DisplayOpening.h"

#include <QApplication>
#include <QList>

#include <cstdio>
#include <cstdlib>

namespace {

struct HeldMessage {
    QtMsgType type;
    QByteArray category;
    QString text;
};

// What the platform layer says while the display opens is held back: if opening fails, its
// first complaint is the reason worth showing; if it succeeds, it is passed on as usual.
QList<HeldMessage> heldMessages;
QtMessageHandler previousHandler = nullptr;

void passOn(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (previousHandler)
        previousHandler(type, context, message);
    else
        std::fprintf(stderr, "%s\n", qPrintable(message));
}

void whileOpening(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    const bool fromPlatform = context.category && qstrncmp(context.category, "qt.qpa", 6) == 0;
    if (type == QtFatalMsg) {
        const QString reason = heldMessages.isEmpty() ? message : heldMessages.front().text;
        std::fprintf(stderr, "corvane: can't open a window: %s\n",
                     qPrintable(reason.section(u'\n', 0, 0)));
        // Leaving by the handler spares Qt's abort and its core dump: this is a user's setup,
        // not a fault of the program.
        std::_Exit(1);
    }
    if (fromPlatform) {
        heldMessages.append({type, context.category, message});
        return;
    }
    passOn(type, context, message);
}

} // namespace

std::unique_ptr<QApplication> openDisplay(int &argc, char *argv[])
{
    previousHandler = qInstallMessageHandler(whileOpening);
    auto app = std::make_unique<QApplication>(argc, argv);
    qInstallMessageHandler(previousHandler);
    for (const HeldMessage &held : std::as_const(heldMessages)) {
        const QMessageLogContext context(nullptr, 0, nullptr, held.category.constData());
        passOn(held.type, context, held.text);
    }
    heldMessages.clear();
    return app;
}
