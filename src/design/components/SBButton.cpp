/*
 * Paints a push button whose colours come from the style's kind and whose horizontal size policy
 * comes from its wide flag. A normal button is painted straight onto the widget; a pressed or
 * disabled one goes through the same paintButton() into an image that is then drawn faded. The
 * symbol's width enters the size hint, the label's room and the centring through symbolWidth(), so
 * the three stay in step.
 */
#include "design/components/SBButton.h"

#include "design/Icons.h"
#include "design/SBFont.h"
#include "design/SBMetrics.h"
#include "design/components/FocusRing.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QtMath>

// ╭──────────────────────────────────╮
// │ 16 │ symbol 13 │ 8 │ Label │ 16 │  at least 34 high, content centred
// ╰──────────────────────────────────╯
namespace {

constexpr qreal fontSize = 13;
constexpr qreal symbolSize = 13;

enum class State { normal, pressed, disabled };

QSizePolicy policyFor(SBButtonStyle style)
{
    // A wide button stretches to fill its row; the others keep to their size hint. The height is
    // fixed for both.
    return {style.wide ? QSizePolicy::Expanding : QSizePolicy::Fixed, QSizePolicy::Fixed};
}

} // namespace

SBButton::SBButton(SBButtonStyle style, const QString &text, QWidget *parent)
    : QAbstractButton(parent)
    , m_font(SBFont::text(fontSize, SBFont::Weight::semibold))
    , m_style(style)
{
    setText(text);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(policyFor(style));
}

void SBButton::setButtonStyle(SBButtonStyle style)
{
    if (style == m_style)
        return;
    m_style = style;
    // The size hint does not depend on the style, so the policy is all the layout needs to hear
    // about; update() brings in the new colours.
    setSizePolicy(policyFor(style));
    update();
}

void SBButton::setSymbol(const QString &symbol)
{
    if (symbol == m_symbol)
        return;
    m_symbol = symbol;
    // The symbol adds to the hinted width, so the layout has to ask again.
    updateGeometry();
    update();
}

qreal SBButton::symbolWidth() const
{
    // Includes the gap before the label, so a button without a symbol keeps no empty space: 13 + 8
    // = 21 with one, 0 without.
    return m_symbol.isEmpty() ? 0 : symbolSize + SBMetrics::space8;
}

QSize SBButton::sizeHint() const
{
    const QFontMetricsF metrics(m_font);
    const qreal content = symbolWidth() + metrics.horizontalAdvance(text());
    // With paddings of 16, a symbol and a label 60.4 wide this is 32 + 21 + 60.4 = 113.4, rounded
    // up to 114. The height grows past the control height only for a taller font.
    return {qCeil(2 * SBMetrics::buttonPaddingX + content),
            qMax(SBMetrics::controlHeight, qCeil(metrics.height()))};
}

QSize SBButton::minimumSizeHint() const
{
    return sizeHint();
}

int SBButton::firstBaseline() const
{
    const QFontMetricsF metrics(m_font);
    // Worked out from the hinted height, so the answer does not depend on the button having been
    // laid out. It matches the painted baseline while the button has that height.
    return qRound((sizeHint().height() - metrics.height()) / 2 + metrics.ascent());
}

QString SBButton::fittedLabel() const
{
    const qreal room = qMax(0.0, width() - 2 * SBMetrics::buttonPaddingX - symbolWidth());
    return QFontMetricsF(m_font).elidedText(text(), Qt::ElideRight, room);
}

QList<ShownText::Piece> SBButton::shownTexts() const
{
    return {{text(), fittedLabel()}};
}

void SBButton::paintEvent(QPaintEvent *)
{
    const State state = !isEnabled() ? State::disabled : isDown() ? State::pressed : State::normal;
    const SBButtonStyle::Colors colors = SBButtonStyle::colors(m_style.kind);
    const bool focusRing = FocusRing::shown(this);

    QPainter painter(this);
    if (state == State::normal) {
        paintButton(painter, colors, focusRing);
        return;
    }
    // The button fades as one picture, so the fill does not show through the label.
    const qreal dpr = devicePixelRatioF();
    // Sized in device pixels to stay sharp on scaled screens: 100 by 34 at a ratio of 1.5 needs
    // 150 by 51. Setting the ratio on the image lets paintButton() go on using widget coordinates.
    QImage layer((QSizeF(size()) * dpr).toSize(), QImage::Format_ARGB32_Premultiplied);
    layer.setDevicePixelRatio(dpr);
    // A new QImage holds uninitialised memory, which would show outside the rounded corners.
    layer.fill(Qt::transparent);
    {
        // The inner scope ends this painter before the image is drawn.
        QPainter layerPainter(&layer);
        paintButton(layerPainter, colors, focusRing);
    }
    painter.setOpacity(state == State::pressed ? SBMetrics::pressedOpacity
                                               : SBMetrics::disabledOpacity);
    painter.drawImage(QPointF(0, 0), layer);
}

void SBButton::paintButton(QPainter &painter, const SBButtonStyle::Colors &colors, bool focusRing)
{
    const QRectF frame(rect());
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colors.fill);
    painter.drawRoundedRect(frame, SBMetrics::controlRadius, SBMetrics::controlRadius);

    painter.setBrush(Qt::NoBrush);
    if (colors.border.alpha() > 0) {
        // A stroke is centred on its path, so moving the path in by half the width keeps the whole
        // border inside the frame. The radius shrinks by the same amount to keep the corners
        // concentric with the fill.
        const qreal inset = SBMetrics::borderWidth / 2;
        painter.setPen(QPen(colors.border, SBMetrics::borderWidth));
        painter.drawRoundedRect(frame.adjusted(inset, inset, -inset, -inset),
                                SBMetrics::controlRadius - inset, SBMetrics::controlRadius - inset);
    }
    if (focusRing)
        FocusRing::paintInside(painter, frame, SBMetrics::controlRadius);

    const QFontMetricsF metrics(m_font);
    const QString label = fittedLabel();
    const qreal content = symbolWidth() + metrics.horizontalAdvance(label);
    // Centres symbol and label as one group, using the label as fitted: in a wide button of 200
    // with 80 of content it starts at 60.
    qreal x = (width() - content) / 2;
    if (!m_symbol.isEmpty()) {
        // The ratio is asked of the device being painted on, which is either the widget or the
        // image layer.
        const QPixmap symbol = Icons::pixmap(m_symbol, QSizeF(symbolSize, symbolSize), colors.text,
                                             painter.device()->devicePixelRatioF());
        painter.drawPixmap(QPointF(x, (height() - symbolSize) / 2), symbol);
        x += symbolWidth();
    }
    painter.setFont(m_font);
    painter.setPen(colors.text);
    painter.drawText(QPointF(x, qRound((height() - metrics.height()) / 2 + metrics.ascent())),
                     label);
}
