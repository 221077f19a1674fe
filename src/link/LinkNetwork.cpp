/*
 * Creates the shared manager on demand; the guarded pointer turns null once it is destroyed,
 * prompting a new one.
 */
#include "link/LinkNetwork.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QPointer>

namespace LinkNetwork {

QNetworkAccessManager &manager()
{
    static QPointer<QNetworkAccessManager> shared;
    if (!shared)
        shared = new QNetworkAccessManager(QCoreApplication::instance());
    return *shared;
}

} // namespace LinkNetwork
