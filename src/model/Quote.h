#pragma once
// What one update learned about one security: the value texts read from a
// quote page, each formatted the moment it is set, the security's alarm limits
// and paging flags, and the five alarm flags that the value setters decide.
#include <QString>
#include <QtGlobal>

class Quote {
public:
    // Limits that stand for "no limit" (a limit set to 0 stores these).
    static constexpr float kNoHighLimit = 9999999.0f;
    static constexpr float kNoLowLimit = -999999.0f;
    static constexpr float kNoHighChgLimit = 9999999.0f;
    static constexpr float kNoLowChgLimit = -9999999.0f;
    static constexpr float kNoVolumeLimit = 1E10f;

    Quote() = default;

    // 0 stock, 1 option, 2 mutual fund, 3 futures.
    qint16 SecurityType() const { return m_securityType; }
    void setSecurityType(qint16 v) { m_securityType = v; }
    // Row of the quote-service table the quote came through.
    qint16 ServerID() const { return m_serverID; }
    void setServerID(qint16 v) { m_serverID = v; }
    // Decimals of every price text; 0 or a negative value stores 2.
    qint16 Digits() const { return m_digits; }
    void setDigits(qint16 v) { m_digits = v > 0 ? v : 2; }
    // Some alarm came on in this update (the value setters only ever raise it).
    bool NewLimit() const { return m_newLimit; }
    void setNewLimit(bool v) { m_newLimit = v; }

    bool LowChgAlarm() const { return m_lowChgAlarm; }
    void setLowChgAlarm(bool v) { m_lowChgAlarm = v; }
    float LowChgLimit() const { return m_lowChgLimit; }
    void setLowChgLimit(float v) { m_lowChgLimit = v == 0.0f ? kNoLowChgLimit : v; }
    bool HighChgAlarm() const { return m_highChgAlarm; }
    void setHighChgAlarm(bool v) { m_highChgAlarm = v; }
    float HighChgLimit() const { return m_highChgLimit; }
    void setHighChgLimit(float v) { m_highChgLimit = v == 0.0f ? kNoHighChgLimit : v; }
    bool VolumeAlarm() const { return m_volumeAlarm; }
    void setVolumeAlarm(bool v) { m_volumeAlarm = v; }
    float VolumeLimit() const { return m_volumeLimit; }
    void setVolumeLimit(float v) { m_volumeLimit = v == 0.0f ? kNoVolumeLimit : v; }

    // 1-based position of the security in the portfolio.
    qint16 SecurityIndex() const { return m_securityIndex; }
    void setSecurityIndex(qint16 v) { m_securityIndex = v; }

    const QString& OpenPrice() const { return m_openPrice; }
    void setOpenPrice(const QString& v) { m_openPrice = priceText(v); }
    const QString& PreviousClose() const { return m_previousClose; }
    void setPreviousClose(const QString& v) { m_previousClose = priceText(v); }
    // Stored exactly as given.
    const QString& OpenInterest() const { return m_openInterest; }
    void setOpenInterest(const QString& v) { m_openInterest = v; }

    bool LowAlarm() const { return m_lowAlarm; }
    void setLowAlarm(bool v) { m_lowAlarm = v; }
    bool HighAlarm() const { return m_highAlarm; }
    void setHighAlarm(bool v) { m_highAlarm = v; }
    // The entry's "Send to Pager" flag: only such quotes enter the page texts.
    bool ToPager() const { return m_toPager; }
    void setToPager(bool v) { m_toPager = v; }
    // The entry's "Update Only at Market Close" flag, carried along.
    bool PageCloseOnly() const { return m_pageCloseOnly; }
    void setPageCloseOnly(bool v) { m_pageCloseOnly = v; }

    const QString& Change() const { return m_change; }
    void setChange(const QString& v) { m_change = priceText(v); }
    float LowLimit() const { return m_lowLimit; }
    void setLowLimit(float v) { m_lowLimit = v == 0.0f ? kNoLowLimit : v; }
    float HighLimit() const { return m_highLimit; }
    void setHighLimit(float v) { m_highLimit = v == 0.0f ? kNoHighLimit : v; }
    const QString& YearLow() const { return m_yearLow; }
    void setYearLow(const QString& v) { m_yearLow = priceText(v); }
    const QString& YearHigh() const { return m_yearHigh; }
    void setYearHigh(const QString& v) { m_yearHigh = priceText(v); }
    // Date and time of the quote as the page gives it (blanks trimmed).
    const QString& Update() const { return m_update; }
    void setUpdate(const QString& v);
    // The ticker has a headline that is new today.
    bool News() const { return m_news; }
    void setNews(bool v) { m_news = v; }
    const QString& EPS() const { return m_eps; }
    void setEPS(const QString& v) { m_eps = ratioText(v); }
    const QString& PE() const { return m_pe; }
    void setPE(const QString& v) { m_pe = ratioText(v); }
    // Percent change; decides the two percent-change alarms.
    const QString& PercentChg() const { return m_percentChg; }
    void setPercentChg(const QString& v);
    const QString& DayLow() const { return m_dayLow; }
    void setDayLow(const QString& v) { m_dayLow = priceText(v); }
    const QString& DayHigh() const { return m_dayHigh; }
    void setDayHigh(const QString& v) { m_dayHigh = priceText(v); }
    // Whole shares, stored as " 1250300" (a minus sign in place of the blank
    // when negative); decides the volume alarm.
    const QString& Volume() const { return m_volume; }
    void setVolume(const QString& v);
    const QString& Ask() const { return m_ask; }
    void setAsk(const QString& v) { m_ask = priceText(v); }
    const QString& Bid() const { return m_bid; }
    void setBid(const QString& v) { m_bid = priceText(v); }
    // Last price; decides the two price alarms.
    const QString& Last() const { return m_last; }
    void setLast(const QString& v);
    const QString& Name() const { return m_name; }
    void setName(const QString& v);
    // The quote's key in its collection (blanks trimmed).
    const QString& Ticker() const { return m_ticker; }
    void setTicker(const QString& v);

    // Percent change worked out from Change and PreviousClose (0 without a previous close).
    float Calc_PricePercentChg() const;
    // Price change worked out from Last and PreviousClose, brought to Digits
    // decimals (0 without a previous close).
    float Calc_PriceChg() const;

    // The number the stored Last reads, kept for the price alarms.
    float LastValue() const { return m_lastValue; }

private:
    QString priceText(const QString& text);
    static QString ratioText(const QString& text);
    void decideAlarm(bool& alarm, bool on);

    qint16 m_securityType = 0;
    qint16 m_serverID = 0;
    qint16 m_digits = 2;
    bool m_newLimit = false;
    bool m_lowChgAlarm = false;
    float m_lowChgLimit = 0.0f;
    bool m_highChgAlarm = false;
    float m_highChgLimit = 0.0f;
    bool m_volumeAlarm = false;
    float m_volumeLimit = 0.0f;
    qint16 m_securityIndex = 0;
    QString m_openPrice;
    QString m_previousClose;
    QString m_openInterest;
    bool m_lowAlarm = false;
    bool m_highAlarm = false;
    bool m_toPager = false;
    bool m_pageCloseOnly = false;
    QString m_change;
    float m_lowLimit = 0.0f;
    float m_highLimit = 0.0f;
    QString m_yearLow;
    QString m_yearHigh;
    QString m_update;
    bool m_news = false;
    QString m_eps;
    QString m_pe;
    QString m_percentChg;
    QString m_dayLow;
    QString m_dayHigh;
    QString m_volume;
    QString m_ask;
    QString m_bid;
    QString m_last;
    QString m_name;
    QString m_ticker;
    float m_lastValue = 0.0f;
};
