#pragma once
// The main window's "Markets" frame: the value and the change of the Dow, the
// NASDAQ and the S&P 500, read from the index page by each update. It is the
// frame the update code writes to once the window installs it.
#include <QGroupBox>

#include "update/MarketsDisplay.h"

class QLabel;

class MarketsFrame : public QGroupBox, public MarketsDisplay {
    Q_OBJECT
public:
    explicit MarketsFrame(QWidget* parent = nullptr);
    // Gives the update code back its windowless frame when this one is installed.
    ~MarketsFrame() override;

    // Makes the update code write to this frame.
    void Install();

    void SetCaption(const QString& text) override;
    QString Caption() const override;
    void SetLabel(Label which, const QString& text) override;
    QString LabelText(Label which) const override;

    QLabel* lblDow = nullptr;
    QLabel* lblDowChg = nullptr;
    QLabel* lblNASDAQ = nullptr;
    QLabel* lblNASDAQChg = nullptr;
    QLabel* lblSP500 = nullptr;
    QLabel* lblSP500Chg = nullptr;

private:
    QLabel* label(Label which) const;
};
