/*
 * Serves the ICCookie interface as a reference-counted object whose setters store strings
 * unchecked, so any text, including empty, is kept. CreateCookie builds a request string from four
 * of the attributes, and HasLineBreak lets a caller test name and value before that string goes
 * into a header.
 */
#pragma once
// One cookie: nine attributes kept as received, and an instance number.
#include "HTTP/ICCookie.h"

class CCookie final : public ICCookie {
public:
    CCookie();
    ~CCookie() override;

    unsigned long AddRef() override;
    unsigned long Release() override;

    void setExpires(const QString& v) override { m_expires = v; }
    QString Expires() const override { return m_expires; }
    QString CreateCookie() const override;
    void setVersion(const QString& v) override { m_version = v; }
    QString Version() const override { return m_version; }
    void setSecure(const QString& v) override { m_secure = v; }
    QString Secure() const override { return m_secure; }
    void setPath(const QString& v) override { m_path = v; }
    QString Path() const override { return m_path; }
    void setMaxAge(const QString& v) override { m_maxAge = v; }
    QString MaxAge() const override { return m_maxAge; }
    void setDomain(const QString& v) override { m_domain = v; }
    QString Domain() const override { return m_domain; }
    void setComment(const QString& v) override { m_comment = v; }
    QString Comment() const override { return m_comment; }
    void setCookieValue(const QString& v) override { m_value = v; }
    QString CookieValue() const override { return m_value; }
    void setCookieName(const QString& v) override { m_name = v; }
    QString CookieName() const override { return m_name; }
    qint32 ClassDebugID() const override { return m_debugId; }

    // A name or value holding CR or LF could end the header line it is sent in.
    bool HasLineBreak() const;

private:
    // Starts at one, so the creator already holds a reference; the Release that brings it to zero
    // deletes the object, after which it must not be used.
    unsigned long m_refs = 1;
    // Set once from NextClassDebugID in the constructor and only read afterwards, through
    // ClassDebugID.
    qint32 m_debugId;
    QString m_name, m_value, m_comment, m_domain, m_maxAge, m_path, m_secure, m_version, m_expires;
};
