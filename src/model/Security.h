#pragma once
// One security of the working list that a quote run copies from the
// portfolio: its limits and flags as the portfolio gives them (0 meaning no
// limit). Text setters trim blanks at both ends.
#include <QString>
#include <QtGlobal>

#include "model/TextHelpers.h"

class Security {
public:
    // "Disable News Retrieval": no headlines are fetched for this ticker.
    bool DisableNews() const { return m_disableNews; }
    void setDisableNews(bool v) { m_disableNews = v; }
    // Row of the quote-service table that serves this security.
    qint16 ServerID() const { return m_serverID; }
    void setServerID(qint16 v) { m_serverID = v; }
    qint16 Digits() const { return m_digits; }
    void setDigits(qint16 v) { m_digits = v; }
    qint32 HighVolumeLimit() const { return m_highVolumeLimit; }
    void setHighVolumeLimit(qint32 v) { m_highVolumeLimit = v; }
    float LowChgLimit() const { return m_lowChgLimit; }
    void setLowChgLimit(float v) { m_lowChgLimit = v; }
    float HighChgLimit() const { return m_highChgLimit; }
    void setHighChgLimit(float v) { m_highChgLimit = v; }
    // 1-based position of the entry in the portfolio.
    qint16 index() const { return m_index; }
    void setindex(qint16 v) { m_index = v; }
    // 0 stock, 1 option, 2 mutual fund, 3 futures.
    qint16 SecurityType() const { return m_securityType; }
    void setSecurityType(qint16 v) { m_securityType = v; }
    bool ToPager() const { return m_toPager; }
    void setToPager(bool v) { m_toPager = v; }
    bool PageCloseOnly() const { return m_pageCloseOnly; }
    void setPageCloseOnly(bool v) { m_pageCloseOnly = v; }
    float LowLimit() const { return m_lowLimit; }
    void setLowLimit(float v) { m_lowLimit = v; }
    float HighLimit() const { return m_highLimit; }
    void setHighLimit(float v) { m_highLimit = v; }
    // The key in the working list.
    const QString& Ticker() const { return m_ticker; }
    void setTicker(const QString& v) { m_ticker = TrimBlanks(v); }

private:
    bool m_disableNews = false;
    qint16 m_serverID = 0;
    qint16 m_digits = 0;
    qint32 m_highVolumeLimit = 0;
    float m_lowChgLimit = 0.0f;
    float m_highChgLimit = 0.0f;
    qint16 m_index = 0;
    qint16 m_securityType = 0;
    bool m_toPager = false;
    bool m_pageCloseOnly = false;
    float m_lowLimit = 0.0f;
    float m_highLimit = 0.0f;
    QString m_ticker;
};
