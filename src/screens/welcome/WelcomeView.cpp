/*
 * Builds the welcome as one column of text and buttons laid over a picture and its shade, and
 * turns the user's choice into changes to the store. The constructor fills the column from top to
 * bottom, with makeSteps() and makeButtons() each returning a finished block. The picture and the
 * shade stand outside the layout, so resizeEvent() sizes them. Both buttons end in finish(), which
 * records that the welcome is done before it takes it down.
 */
#include "screens/welcome/WelcomeView.h"

#include "design/SB.h"
#include "design/SBFont.h"
#include "design/SBMetrics.h"
#include "design/accessibility/AccessibleRole.h"
#include "design/components/ArtImage.h"
#include "design/components/Eyebrow.h"
#include "design/components/Headline.h"
#include "design/components/SBButton.h"
#include "design/components/StyledText.h"
#include "screens/welcome/WelcomeScrim.h"
#include "screens/welcome/WelcomeStep.h"
#include "store/AppStore.h"

#include <QFocusEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

//  ┌ 72 ─────────────────────────────────────────────── 64 ┐
//  │ ● WELCOME TO CORVANE                                   │
//  │ 24                                                     │
//  │ A second pair of eyes over your grounds. (≤ 560)       │   vertically centred,
//  │ 24 + 8                                                 │   over the picture and
//  │ 1  Step title …                        (≤ 520)         │   its shade
//  │ 24 + 12                                                │
//  │ [Explore in demo mode] 12 [Connect to corvane]         │
//  │ 24                                                     │
//  │ Demo mode runs a built-in simulation …                 │
//  └────────────────────────────────────────────────────────┘
namespace {

constexpr int leadingPadding = 72;
constexpr int trailingPadding = 64;
constexpr int columnSpacing = SBMetrics::space24;
constexpr qreal headlineSize = 44;
constexpr int headlineMaxWidth = 560;
constexpr int stepsExtraSpace = 8;
constexpr int stepsSpacing = SBMetrics::space16;
constexpr int stepsMaxWidth = 520;
constexpr int buttonsExtraSpace = 12;
constexpr int buttonSpacing = SBMetrics::space12;
constexpr qreal noteSize = 12;
constexpr QStringView heroName = u"welcome-hero";

// Keeps `widget` at the leading edge at no more than its maximum width. A row of its own
// gives it that width before its height is worked out, which a column alone would not.
QHBoxLayout *leading(QWidget *widget, int maxWidth)
{
    // The widget has the only stretch factor, so it grows first, up to its maximum, and the
    // trailing stretch takes what is left. In a view 800 wide the column has 800 - 72 - 64 = 664:
    // the headline gets 560 and 104 stay empty.
    widget->setMaximumWidth(maxWidth);
    auto *row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(widget, 1);
    row->addStretch(0);
    return row;
}

} // namespace

// The picture and then the shade are made before the other children, following the order of the
// members in the class. Qt stacks later siblings higher, so the shade covers the picture and the
// text lies over both; reordering those members would change that.
WelcomeView::WelcomeView(AppStore &store, QWidget *parent)
    : QWidget(parent)
    , m_store(store)
    , m_hero(new ArtImage(heroName.toString(), ArtImage::Mode::fill, this))
    , m_scrim(new WelcomeScrim(this))
{
    // A dialog over the whole window, named by its headline; its first choice takes the focus.
    AccessibleRole::set(this, QAccessible::Dialog);
    // Matches the three pieces of the headline below put together, so the two have to be changed
    // together.
    setAccessibleName(u"A second pair of eyes over your grounds."_s);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(leadingPadding, 0, trailingPadding, 0);
    column->setSpacing(columnSpacing);
    // This stretch and the equal one at the end share the spare height, which centres the column.
    column->addStretch(1);
    column->addWidget(new Eyebrow(u"Welcome to Corvane"_s, Surface::dark, this), 0,
                      Qt::AlignLeading);
    column->addLayout(leading(new Headline(u"A second pair of eyes over "_s, u"your grounds"_s,
                                           u"."_s, headlineSize, Surface::dark, this),
                              headlineMaxWidth));
    // Adds to the column's own spacing rather than replacing it: 24 + 8 = 32 between headline and
    // steps.
    column->addSpacing(stepsExtraSpace);
    column->addLayout(leading(makeSteps(), stepsMaxWidth));
    column->addSpacing(buttonsExtraSpace);
    // Also sets `m_firstChoice`, which focusInEvent() uses without a null check, so this has to
    // stay in the constructor.
    column->addWidget(makeButtons());
    column->addWidget(styledText(u"Demo mode runs a built-in simulation of the drone, cameras "
                                 u"and your grounds, so you can try everything now."_s,
                                 SBFont::text(noteSize), SB::dLabel, this, Wrap::yes));
    column->addStretch(1);
}

// Uses the same name and mode as the constructor's picture; a change to either there has to be
// made here too, or the picture prepared is not the one shown.
void WelcomeView::prefetchHero(QSize size, qreal devicePixelRatio)
{
    ArtImage::prefetch(heroName.toString(), ArtImage::Mode::fill, size, devicePixelRatio);
}

// The steps share one parent widget so that leading() can cap their width as a block.
QWidget *WelcomeView::makeSteps()
{
    auto *steps = new QWidget(this);
    auto *layout = new QVBoxLayout(steps);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(stepsSpacing);
    layout->addWidget(new WelcomeStep(u"1"_s, u"Your cameras spot someone they don't recognise"_s,
                                      u"UniFi Protect face and person detection. Family and "
                                      u"friends you've added are ignored."_s,
                                      steps));
    layout->addWidget(
        new WelcomeStep(u"2"_s, u"You decide"_s,
                        u"An alert arrives on this computer and your phone. The drone "
                        u"only launches when you say yes."_s,
                        steps));
    layout->addWidget(new WelcomeStep(u"3"_s, u"The drone keeps watch, then comes home"_s,
                                      u"It follows from about 15 m at 15 m high, never leaves "
                                      u"your boundary, rides out gusts and lands on its pad."_s,
                                      steps));
    return steps;
}

void WelcomeView::focusInEvent(QFocusEvent *event)
{
    // Passing the reason on lets the button tell focus that came by keyboard from focus that came
    // by mouse.
    m_firstChoice->setFocus(event->reason());
}

QWidget *WelcomeView::makeButtons()
{
    auto *buttons = new QWidget(this);
    auto *layout = new QHBoxLayout(buttons);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(buttonSpacing);
    auto *explore =
        new SBButton({SBButtonStyle::Kind::onDark, false}, u"Explore in demo mode"_s, buttons);
    auto *connectButton =
        new SBButton({SBButtonStyle::Kind::secondary, false}, u"Connect to corvane"_s, buttons);
    layout->addWidget(explore);
    layout->addWidget(connectButton);
    m_firstChoice = explore;
    // Takes the spare width, so both buttons keep their natural size at the leading edge.
    layout->addStretch();
    // With `this` as the context, the connection ends when the view is destroyed, so the lambda
    // cannot outlive what it captures.
    connect(explore, &SBButton::clicked, this, [this] { finish(false); });
    connect(connectButton, &SBButton::clicked, this, [this] { finish(true); });
    return buttons;
}

void WelcomeView::finish(bool link)
{
    // Changes one field in a copy of the current settings and writes the whole back, which keeps
    // the other settings as they are.
    Settings onboarded = m_store.settings();
    onboarded.onboarded = true;
    m_store.setSettings(onboarded);
    m_store.setShowWelcome(false);
    // The section is changed only when another one is open; the demo choice leaves it where it
    // was.
    if (link && m_store.section() != Section::settings)
        m_store.setSection(Section::settings);
}

void WelcomeView::resizeEvent(QResizeEvent *)
{
    // The picture and its shade cover the whole view under the laid-out text.
    m_hero->setGeometry(rect());
    // Nothing else gives these two a size: without this they would not follow the view when it
    // grows or shrinks.
    m_scrim->setGeometry(rect());
}
