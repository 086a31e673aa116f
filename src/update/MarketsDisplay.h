#pragma once
// The main window's "Markets" frame as the update code sees it: its caption and
// the six index labels (value and change of the Dow, the NASDAQ and the S&P 500).
// The labels are the only store of the index values: the page prefix reads them
// back. The shell installs its frame; until it does, a windowless stand-in keeps
// the texts, so the update code runs and is tested without any window.
#include <QString>

class MarketsDisplay {
public:
    enum Label { Dow, DowChg, NASDAQ, NASDAQChg, SP500, SP500Chg, LabelCount };

    virtual ~MarketsDisplay() = default;
    virtual void SetCaption(const QString& text) = 0;
    virtual QString Caption() const = 0;
    virtual void SetLabel(Label which, const QString& text) = 0;
    virtual QString LabelText(Label which) const = 0;
};

// The frame the update code uses now.
MarketsDisplay& Markets();
// Installs the real frame; nullptr goes back to the windowless stand-in.
void SetMarketsDisplay(MarketsDisplay* frame);

// The windowless stand-in.
class HeadlessMarketsDisplay : public MarketsDisplay {
public:
    void SetCaption(const QString& text) override { m_caption = text; }
    QString Caption() const override { return m_caption; }
    void SetLabel(Label which, const QString& text) override;
    QString LabelText(Label which) const override;
    // Back to the texts of a new frame.
    void Clear();

private:
    QString m_caption = QStringLiteral("Markets");
    QString m_labels[LabelCount];
};

// The stand-in in use while no frame is installed.
HeadlessMarketsDisplay& HeadlessMarkets();
