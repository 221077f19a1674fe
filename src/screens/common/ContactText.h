#pragma once

#include <QDateTime>
#include <QString>

// What the live page and the overview's flight banner say while contact with the server is
// lost in flight: how old the picture on screen is.
namespace ContactText {

// "Lost contact — last update 0:07 ago"
QString lostContact(const QDateTime &lastUpdate, const QDateTime &now);

} // namespace ContactText
