/*
 * Builds a group box of three rows, each an index name with a value label and a change label, and
 * implements MarketsDisplay over those six labels. Install registers the frame with
 * SetMarketsDisplay, after which SetCaption and SetLabel land on its title and labels. The
 * destructor withdraws the frame only if it is still the registered display.
 */
#include "shell/MarketsFrame.h"

#include <QGridLayout>
#include <QLabel>

namespace {
QLabel* valueLabel(QWidget* parent, const char* name)
{
    auto* l = new QLabel(parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setTextFormat(Qt::PlainText);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The minimum width fits "00000.00" in the label's font, so the right-aligned columns keep
    // their width as the values change.
    l->setMinimumWidth(l->fontMetrics().horizontalAdvance(QStringLiteral("00000.00")));
    return l;
}
} // namespace

MarketsFrame::MarketsFrame(QWidget* parent) : QGroupBox(QStringLiteral("Markets"), parent)
{
    setObjectName(QStringLiteral("fraMarkets"));
    auto* grid = new QGridLayout(this);
    lblDow = valueLabel(this, "lblDow");
    lblDowChg = valueLabel(this, "lblDowChg");
    lblNASDAQ = valueLabel(this, "lblNASDAQ");
    lblNASDAQChg = valueLabel(this, "lblNASDAQChg");
    lblSP500 = valueLabel(this, "lblSP500");
    lblSP500Chg = valueLabel(this, "lblSP500Chg");
    const struct {
        const char* name;
        QLabel* value;
        QLabel* change;
    } rows[] = {{"Dow", lblDow, lblDowChg}, {"NASDAQ", lblNASDAQ, lblNASDAQChg}, {"S&P 500", lblSP500, lblSP500Chg}};
    int row = 0;
    for (const auto& r : rows) {
        auto* name = new QLabel(QString::fromLatin1(r.name), this);
        name->setTextFormat(Qt::PlainText);
        grid->addWidget(name, row, 0);
        grid->addWidget(r.value, row, 1);
        grid->addWidget(r.change, row, 2);
        ++row;
    }
}

MarketsFrame::~MarketsFrame()
{
    // Another frame may have been installed since this one; only the installed frame hands the
    // display back, so destroying a stale frame leaves the current one in place.
    if (&Markets() == static_cast<MarketsDisplay*>(this)) SetMarketsDisplay(nullptr);
}

void MarketsFrame::Install()
{
    SetMarketsDisplay(this);
}

void MarketsFrame::SetCaption(const QString& text)
{
    setTitle(text);
}

QString MarketsFrame::Caption() const
{
    return title();
}

QLabel* MarketsFrame::label(Label which) const
{
    switch (which) {
    case Dow: return lblDow;
    case DowChg: return lblDowChg;
    case NASDAQ: return lblNASDAQ;
    case NASDAQChg: return lblNASDAQChg;
    case SP500: return lblSP500;
    case SP500Chg: return lblSP500Chg;
    // Any other Label value yields nullptr, which makes SetLabel do nothing and LabelText return
    // an empty string.
    default: return nullptr;
    }
}

void MarketsFrame::SetLabel(Label which, const QString& text)
{
    if (QLabel* l = label(which)) l->setText(text);
}

QString MarketsFrame::LabelText(Label which) const
{
    const QLabel* l = label(which);
    return l ? l->text() : QString();
}
