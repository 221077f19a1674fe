/*
 * Builds the About box on demand: show() opens it with the app's version and appends the text
 * licences() puts together.
 */
#include "shell/AboutBox.h"

#include <QMessageBox>
#include <QWidget>

using namespace Qt::Literals::StringLiterals;

namespace AboutBox {

QString licences()
{
    // qVersion() answers for the Qt library loaded at run time, which can be newer than the one
    // compiled against.
    return u"Built with Qt %1, under the GNU LGPL version 3, with ICU (Unicode licence) and "
           u"simdjson (Apache 2.0).\n"
           u"The Inter typeface \u00a9 The Inter Project Authors, under the SIL Open Font "
           u"License 1.1.\n"
           u"Phosphor icons \u00a9 Phosphor Icons, under the MIT licence.\n"
           u"The typeface's and the icons' licences are installed with Corvane, in "
           u"share/doc/corvane."_s.arg(QString::fromLatin1(qVersion()));
}

void show(QWidget *window)
{
    // The box deletes itself on close, so no pointer to it may be kept past open(), which returns
    // at once.
    auto *box = new QMessageBox(window);
    box->setObjectName(u"aboutCorvane"_s);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowTitle(u"About Corvane"_s);
    box->setTextFormat(Qt::PlainText);
    box->setText(u"Corvane %1"_s.arg(QStringLiteral(CORVANE_VERSION)));
    box->setInformativeText(u"The desktop companion of a home-security drone.\n\n"_s + licences());
    box->setStandardButtons(QMessageBox::Close);
    box->open();
}

} // namespace AboutBox
