/*
 * Cuts the text and the name separately, then joins them; without a name, not even the dot is
 * added.
 */
#include "screens/common/NoticeText.h"

#include "model/TextBounds.h"

using namespace Qt::Literals::StringLiterals;

namespace NoticeText {

QString line(const Notice &notice)
{
    const QString text = TextBounds::notice(notice.text);
    if (!notice.by || notice.by->isEmpty())
        return text;
    return text + u" \u00b7 "_s + TextBounds::name(*notice.by);
}

} // namespace NoticeText
