/*
 * Builds the server's JSON responses: error() and state() each encode a document and hand it to
 * json(), which adds the content type and the status, Ok unless another is given.
 */
#include "ApiReply.h"

#include "model/JsonCoding.h"

#include <QJsonDocument>
#include <QJsonObject>

using namespace Qt::Literals::StringLiterals;

namespace ApiReply {

QHttpServerResponse json(QByteArray document, Status status)
{
    return QHttpServerResponse("application/json"_ba, std::move(document), status);
}

QHttpServerResponse error(Status status, const QString &sentence)
{
    return json(QJsonDocument(QJsonObject{{u"error"_s, sentence}}).toJson(QJsonDocument::Compact),
                status);
}

QHttpServerResponse state(const LiveState &state)
{
    return json(Json::encode(state, JsonForm::wire));
}

} // namespace ApiReply
