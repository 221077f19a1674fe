#include "screens/common/NoticeText.h"

using namespace Qt::Literals::StringLiterals;

namespace NoticeText {

QString line(const Notice &notice)
{
    if (!notice.by || notice.by->isEmpty())
        return notice.text;
    return notice.text + u" \u00b7 "_s + *notice.by;
}

} // namespace NoticeText
