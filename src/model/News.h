#pragma once
// One stored headline. A new one has empty texts and both truth values false.
#include <QString>

class News {
public:
    // Already sent to the pager.
    bool Paged() const { return m_paged; }
    void setPaged(bool v) { m_paged = v; }
    // The headline is dated today.
    bool bNew() const { return m_new; }
    void setbNew(bool v) { m_new = v; }
    // Date of the headline, "mm/dd/yy" once the headline scraper stored it.
    const QString& sDate() const { return m_date; }
    void setsDate(const QString& v) { m_date = v; }
    const QString& Ticker() const { return m_ticker; }
    void setTicker(const QString& v) { m_ticker = v; }
    const QString& NewsSource() const { return m_source; }
    void setNewsSource(const QString& v) { m_source = v; }
    // The headline itself.
    const QString& NewsLine() const { return m_line; }
    void setNewsLine(const QString& v) { m_line = v; }
    const QString& Time() const { return m_time; }
    void setTime(const QString& v) { m_time = v; }

private:
    bool m_paged = false;
    bool m_new = false;
    QString m_date;
    QString m_ticker;
    QString m_source;
    QString m_line;
    QString m_time;
};
