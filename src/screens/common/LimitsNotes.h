#pragma once

#include "store/CorvaneLimits.h"

#include <QString>

#include <optional>

class QLabel;
class QWidget;

// The two lines the settings page and the camera cards add to the limits they edit: why they
// cannot be edited now, and corvane's sentence under a control whose edit it refused.
namespace LimitsNotes {

// "Connect to corvane to change its limits.", hidden while the limits can be edited.
QLabel *connectLine(QWidget *parent);
// An empty line in the alert colour; shows a refusal's sentence with showRefusal().
QLabel *refusalLine(QWidget *parent);
// Shows the sentence, or hides the line when there is none.
void showSentence(QLabel *line, const QString &sentence);

// Shows the sentence under the control that `read` picks out when its value sprang back: it
// was sent, refused, and what is in force now differs. Hides the line otherwise.
template <typename Read>
void showRefusal(QLabel *line, const std::optional<LimitsRefusal> &refusal,
                 const SafetySettings &inForce, Read read)
{
    const bool sprangBack = refusal && !(read(refusal->sent) == read(inForce));
    showSentence(line, sprangBack ? refusal->sentence : QString());
}

} // namespace LimitsNotes
