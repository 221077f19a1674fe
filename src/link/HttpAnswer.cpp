/*
 * Gathers a finished reply and its bound into one plain value.
 */
#include "link/HttpAnswer.h"

#include <QNetworkReply>

HttpAnswer HttpAnswer::of(QNetworkReply &reply, BoundedReply &bound)
{
    HttpAnswer answer;
    const QVariant status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (status.isValid())
        answer.status = status.toInt();
    answer.fields = reply.rawHeaderPairs();
    // This empties the bound, so a second call for the same reply would find no body.
    answer.body = bound.takeBody();
    answer.breach = bound.breach();
    if (reply.error() != QNetworkReply::NoError)
        answer.transportError = reply.errorString();
    return answer;
}
