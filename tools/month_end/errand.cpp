/*
 * Numbers screenshots from 1 in the order taken, such as "1-start.png".
 */
#include "tools/month_end/errand.h"

namespace talvo {

void Errand::shot(const QString& name)
{
    driver_.screenshot(out_.filePath(QString("%1-%2.png").arg(++shots_).arg(name)));
}

}  // namespace talvo
