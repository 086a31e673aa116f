#pragma once
// The cookie jar of one CHTTP: cookies in memory, oldest first, at most 300.
// A cookie belongs to exactly one host name, is sent on every path of that
// host and never expires while the jar lives.
#include <QList>
#include <QString>

#include "HTTP/CCookie.h"
#include "HTTP/ICookies.h"

class Cookies final : public ICookies {
    Q_OBJECT
public:
    static constexpr int MaxCookies = 300;

    Cookies();
    ~Cookies() override;

    unsigned long AddRef() override;
    unsigned long Release() override;

    void setRequestURL(const QString& v) override { m_requestURL = v; }
    QString RequestURL() const override { return m_requestURL; }
    void setRequestHostName(const QString& v) override { m_requestHostName = v; }
    QString RequestHostName() const override { return m_requestHostName; }
    QString SendCookies() override;
    bool GetCookies(const QString& Header) override;
    void Clear() override;
    void Add(const QString& CookieName, const QString& CookieValue, const QString& Comment, const QString& Domain,
             const QString& MaxAge, const QString& Path, const QString& Secure, const QString& Version,
             const QString& Expires, const QString& sKey = QString()) override;
    void Update(qint16 Index, const QString& CookieName, const QString& CookieValue, const QString& Comment,
                const QString& Domain, const QString& MaxAge, const QString& Path, const QString& Secure,
                const QString& Version, const QString& Expires, const QString& sKey = QString()) override;
    ICCookie* Item(int index) const override;
    ICCookie* Item(const QString& key) const override;
    qint32 Count() const override { return static_cast<qint32>(m_items.size()); }
    void Remove(int index) override;
    void Remove(const QString& key) override;
    QList<ICCookie*> NewEnum() const override;

    QMetaObject::Connection OnCookieRejected(
        QObject* context,
        std::function<void(const QString&, const QString&, const QString&, const QString&)> handler) override;

Q_SIGNALS:
    void CookieRequest(const QString& CookieName, const QString& CookieValue, const QString& Domain,
                       const QString& Path);
    void CookieRejected(const QString& CookieName, const QString& CookieValue, const QString& Domain,
                        const QString& Path);
    void CookieAccepted();

private:
    void ParseSetCookie(const QString& value, CCookie& cookie) const;
    bool IsCookieForRequest(const CCookie& cookie) const;
    // Position (from 1) of the cookie with the same domain, path and name; 0 when none.
    int FindCookie(const CCookie& cookie) const;
    int indexOfKey(const QString& key) const;
    void checkPosition(int index) const;

    unsigned long m_refs = 1;
    QString m_requestURL;
    QString m_requestHostName;
    QList<CCookie*> m_items;
    QList<QString> m_keys; // lower-cased key of each item, empty when none
};
