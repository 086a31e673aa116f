#pragma once
// The client's view of Weblane's cookie jar (program identifier
// "Weblane.Cookies"): cookies held in memory, each belonging to exactly one
// host name and sent on every path of it. Its events are the Qt signals
//   CookieRequest(QString,QString,QString,QString)   (declared, never raised)
//   CookieRejected(QString,QString,QString,QString)  (name, value, domain, path)
//   CookieAccepted()                                 (declared, never raised)
// to connect by name, or OnCookieRejected for callers without slots.
//
// Item, Update and Remove with a position or key that is not there, and Add
// with a key already used, throw std::out_of_range / std::invalid_argument.
#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QString>
#include <functional>

#include "HTTP/ICCookie.h"

// The class interface (ICookies in the library's type information).
class ICookies : public QObject {
public:
    static constexpr char IID[] = "{8AA3ABB8-CB16-4DA7-9920-6463CAD00BF2}";
    static constexpr char CLSID[] = "{CF2C70D5-8FBC-4529-A5E1-65913A601DFE}";
    static constexpr char ProgID[] = "Weblane.Cookies";

    virtual unsigned long AddRef() = 0;
    virtual unsigned long Release() = 0;

    // ---- members in interface order
    virtual void setRequestURL(const QString& v) = 0;
    virtual QString RequestURL() const = 0;
    virtual void setRequestHostName(const QString& v) = 0;
    virtual QString RequestHostName() const = 0;
    // "Cookie: a=1; b=2" CR LF for the current host, or empty.
    virtual QString SendCookies() = 0;
    // Takes the Set-Cookie fields of a response header; true when there was one.
    virtual bool GetCookies(const QString& Header) = 0;
    virtual void Clear() = 0;
    virtual void Add(const QString& CookieName, const QString& CookieValue, const QString& Comment,
                     const QString& Domain, const QString& MaxAge, const QString& Path, const QString& Secure,
                     const QString& Version, const QString& Expires, const QString& sKey = QString()) = 0;
    virtual void Update(qint16 Index, const QString& CookieName, const QString& CookieValue, const QString& Comment,
                        const QString& Domain, const QString& MaxAge, const QString& Path, const QString& Secure,
                        const QString& Version, const QString& Expires, const QString& sKey = QString()) = 0;
    // Position from 1, or key; the cookie stays the jar's.
    virtual ICCookie* Item(int index) const = 0;
    virtual ICCookie* Item(const QString& key) const = 0;
    virtual qint32 Count() const = 0;
    virtual void Remove(int index) = 0;
    virtual void Remove(const QString& key) = 0;
    // The cookies, oldest first (the jar's own objects).
    virtual QList<ICCookie*> NewEnum() const = 0;

    virtual QMetaObject::Connection OnCookieRejected(
        QObject* context,
        std::function<void(const QString& CookieName, const QString& CookieValue, const QString& Domain,
                           const QString& Path)> handler) = 0;

protected:
    ICookies() = default;
    ~ICookies() override = default;
};
