#include "link/LinkNetwork.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QNetworkCookie>
#include <QNetworkCookieJar>
#include <QPointer>

namespace {

// corvane has no use for cookies, and a cookie a server sets must not follow the app about.
class NoCookies : public QNetworkCookieJar {
public:
    using QNetworkCookieJar::QNetworkCookieJar;

    QList<QNetworkCookie> cookiesForUrl(const QUrl &) const override { return {}; }
    bool setCookiesFromUrl(const QList<QNetworkCookie> &, const QUrl &) override { return false; }
};

} // namespace

namespace LinkNetwork {

QNetworkAccessManager *make(QObject *parent)
{
    auto *made = new QNetworkAccessManager(parent);
    made->setCookieJar(new NoCookies(made));
    made->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
    return made;
}

QNetworkAccessManager &manager()
{
    static QPointer<QNetworkAccessManager> shared;
    if (!shared)
        shared = make(QCoreApplication::instance());
    return *shared;
}

void forgetConnections()
{
    manager().clearConnectionCache();
}

} // namespace LinkNetwork
