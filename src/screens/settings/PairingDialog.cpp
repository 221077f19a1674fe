/*
 * Runs one pairing attempt at a time and stays open until one succeeds or the user cancels. The
 * constructor lays out the form and routes the Pair button and Return in either field to pair(),
 * which disables the button, shows progress and hands both texts to the store with a callback. The
 * callback leads to showOutcome(): no problem closes the dialog as accepted, while a problem is
 * shown and the button comes back. The button's enabled state is thus the record of whether an
 * attempt is running.
 */
#include "screens/settings/PairingDialog.h"

#include "design/SB.h"
#include "design/SBFont.h"
#include "design/SBMetrics.h"
#include "design/components/SBButton.h"
#include "design/components/StyledText.h"
#include "screens/settings/ControlStyle.h"
#include "store/AppStore.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QSysInfo>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int fieldWidth = 220;
constexpr int columnWidth = 420;
constexpr qreal titleSize = 15;
constexpr qreal textSize = 13;
constexpr qreal noteSize = 12;

QLineEdit *field(const QString &title, const QString &placeholder, QWidget *parent)
{
    auto *made = new QLineEdit(parent);
    ControlStyle::apply(made);
    made->setAccessibleName(title);
    made->setPlaceholderText(placeholder);
    made->setFixedWidth(fieldWidth);
    return made;
}

} // namespace

PairingDialog::PairingDialog(AppStore &store, QWidget *parent)
    : QDialog(parent)
    , m_store(store)
    , m_code(field(u"Pairing code"_s, u"4821-3907"_s, this))
    , m_name(field(u"This computer's name"_s, QString(), this))
    , m_message(styledText(QString(), SBFont::text(noteSize), SB::muted, this, Wrap::yes))
    , m_pair(new SBButton({SBButtonStyle::Kind::primary, false}, u"Pair"_s, this))
{
    setWindowTitle(u"Pair with corvane"_s);
    m_name->setText(QSysInfo::machineHostName());
    // The message can hold text handed over by the store, so it is shown literally; QLabel's
    // automatic format would render whatever looks like markup.
    m_message->setTextFormat(Qt::PlainText);

    auto *cancel = new SBButton({SBButtonStyle::Kind::secondary, false}, u"Cancel"_s, this);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cancel);
    buttons->addWidget(m_pair);

    auto *fields = new QFormLayout;
    fields->setSpacing(SBMetrics::space8);
    fields->addRow(styledText(u"Pairing code"_s, SBFont::text(textSize), SB::ink, this), m_code);
    fields->addRow(styledText(u"Computer's name"_s, SBFont::text(textSize), SB::ink, this), m_name);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(SBMetrics::space24, SBMetrics::space24, SBMetrics::space24,
                               SBMetrics::space24);
    column->setSpacing(SBMetrics::space12);
    column->addWidget(styledText(u"Pair with corvane"_s,
                                 SBFont::text(titleSize, SBFont::Weight::semibold), SB::ink, this));
    QLabel *lede = styledText(u"Enter the code corvane printed when it started (it is valid for "
                              "10 minutes, for one computer). corvane names this computer in "
                              "its log by the name below."_s,
                              SBFont::text(textSize), SB::body, this, Wrap::yes);
    lede->setFixedWidth(columnWidth);
    column->addWidget(lede);
    column->addLayout(fields);
    m_message->setFixedWidth(columnWidth);
    column->addWidget(m_message);
    column->addLayout(buttons);

    connect(cancel, &SBButton::clicked, this, &QDialog::reject);
    connect(m_pair, &SBButton::clicked, this, &PairingDialog::pair);
    connect(m_code, &QLineEdit::returnPressed, this, &PairingDialog::pair);
    connect(m_name, &QLineEdit::returnPressed, this, &PairingDialog::pair);
    m_code->setFocus();
}

void PairingDialog::pair()
{
    // Return in a field calls this directly, past the disabled button, so this check is what keeps
    // a second attempt from starting while one runs.
    if (!m_pair->isEnabled())
        return;
    m_pair->setEnabled(false);
    m_message->setText(u"Pairing\u2026"_s);
    // The dialog can be cancelled and deleted before the store answers. The guarded pointer turns
    // null on deletion, and the late answer is then dropped.
    QPointer<PairingDialog> self(this);
    m_store.pair(m_code->text(), m_name->text(), [self](const std::optional<QString> &problem) {
        if (self)
            self->showOutcome(problem);
    });
}

void PairingDialog::showOutcome(const std::optional<QString> &problem)
{
    // An empty optional means success; an empty string inside it would still count as a failure.
    if (!problem) {
        accept();
        return;
    }
    m_pair->setEnabled(true);
    QPalette palette = m_message->palette();
    palette.setColor(QPalette::WindowText, SB::alert);
    m_message->setPalette(palette);
    m_message->setText(*problem);
    // With the old code selected and focused, whatever is typed or pasted next replaces it.
    m_code->selectAll();
    m_code->setFocus();
}
