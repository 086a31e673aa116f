#pragma once
// The client's view of one cookie of Weblane's cookie jar (program identifier
// "Weblane.CCookie"). Reference counted: a cookie handed out by the jar stays
// the jar's; AddRef() keeps it alive beyond the jar, Release() gives it back.
#include <QString>
#include <QtGlobal>

// The class interface (ICCookie in the library's type information).
class ICCookie {
public:
    static constexpr char IID[] = "{24879FF2-CC8B-42FB-BDF4-38BA36686232}";
    static constexpr char CLSID[] = "{8FA3F3F4-87A9-46A0-BE7B-1DFAFC68152B}";
    static constexpr char ProgID[] = "Weblane.CCookie";

    virtual unsigned long AddRef() = 0;
    virtual unsigned long Release() = 0;

    // ---- members in interface order
    virtual void setExpires(const QString& v) = 0;
    virtual QString Expires() const = 0;
    // name=value;$Path=path;$Domain=domain
    virtual QString CreateCookie() const = 0;
    virtual void setVersion(const QString& v) = 0;
    virtual QString Version() const = 0;
    virtual void setSecure(const QString& v) = 0;
    virtual QString Secure() const = 0;
    virtual void setPath(const QString& v) = 0;
    virtual QString Path() const = 0;
    virtual void setMaxAge(const QString& v) = 0;
    virtual QString MaxAge() const = 0;
    virtual void setDomain(const QString& v) = 0;
    virtual QString Domain() const = 0;
    virtual void setComment(const QString& v) = 0;
    virtual QString Comment() const = 0;
    virtual void setCookieValue(const QString& v) = 0;
    virtual QString CookieValue() const = 0;
    virtual void setCookieName(const QString& v) = 0;
    virtual QString CookieName() const = 0;
    // The instance number given when the cookie was made (1 for the first).
    virtual qint32 ClassDebugID() const = 0;

protected:
    ICCookie() = default;
    virtual ~ICCookie() = default;
};
