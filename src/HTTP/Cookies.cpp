/*
 * Keeps a host's cookies in a list ordered oldest first, beside a parallel list of optional
 * lower-cased keys used for lookup. GetCookies parses each Set-Cookie line of a response header
 * into a temporary cookie. If the cookie's domain equals the request host and the request URL
 * contains its path, it overwrites the matching entry or is appended; otherwise it raises
 * CookieRejected. SendCookies builds one Cookie line from the stored cookies of the request host,
 * so both methods need setRequestHostName and setRequestURL called first. Positions given to
 * callers count from 1, while the lists count from 0.
 */
#include "HTTP/Cookies.h"

#include <stdexcept>

#include "HTTP/ObjectCount.h"
#include "HTTP/PageText.h"

namespace {
const char* const kNoSuchItem = "Invalid procedure call or argument";
const char* const kDuplicateKey = "This key is already associated with an element of this collection";

// The nine attributes, in the order name, value, comment, domain, max-age,
// path, secure, version, expires.
void assign(CCookie& c, const QString& name, const QString& value, const QString& comment, const QString& domain,
            const QString& maxAge, const QString& path, const QString& secure, const QString& version,
            const QString& expires)
{
    c.setCookieName(name);
    c.setCookieValue(value);
    c.setComment(comment);
    c.setDomain(domain);
    c.setMaxAge(maxAge);
    c.setPath(path);
    c.setSecure(secure);
    c.setVersion(version);
    c.setExpires(expires);
}
} // namespace

Cookies::Cookies()
{
    ObjectCreated();
}

Cookies::~Cookies()
{
    Clear();
    ObjectDestroyed();
}

unsigned long Cookies::AddRef()
{
    return ++m_refs;
}

unsigned long Cookies::Release()
{
    // The count starts at 1, and the jar deletes itself when it reaches zero, so the object must
    // not be used after that call.
    const unsigned long left = --m_refs;
    if (left == 0) delete this;
    return left;
}

QString Cookies::SendCookies()
{
    QString line = QStringLiteral("Cookie: ");
    for (const CCookie* c : m_items) {
        // A cookie holding a line break would end the header line: never sent.
        if (c->Domain() == m_requestHostName && !c->HasLineBreak())
            line += c->CookieName() + "=" + c->CookieValue() + "; ";
    }
    // This removes the "; " after the last pair. With no pair it removes ": " instead, leaving
    // "Cookie", and the method returns an empty string. Example: a=1 and b=2 give "Cookie: a=1;
    // b=2\r\n".
    line.chop(2);
    if (line == QLatin1String("Cookie")) return QString();
    return line + "\r\n";
}

bool Cookies::GetCookies(const QString& Header)
{
    static const QString kField = QStringLiteral("Set-Cookie:");
    bool found = false;
    int start = 0;
    // Each pass handles one Set-Cookie line, and the next search starts at pos + 1 to move past
    // it. The method returns true once at least one line was found.
    for (;;) {
        const int pos = static_cast<int>(FindHeaderLine(Header, kField, start));
        if (pos < 0) return found;
        found = true;
        const int from = pos + kField.size();
        // The value runs to the next CR, or to the end of the header text when there is none.
        const int cr = Header.indexOf(QChar(13), from);
        const QString value = cr < 0 ? Header.mid(from) : Header.mid(from, cr - from);

        CCookie* cookie = new CCookie();
        ParseSetCookie(value, *cookie);
        if (!cookie->HasLineBreak() && IsCookieForRequest(*cookie)) {
            const int at = FindCookie(*cookie);
            // FindCookie counts from 1, so 0 means no stored cookie has the same domain, path and
            // name. A match is overwritten in place and keeps its position.
            if (at > 0) {
                Update(static_cast<qint16>(at), cookie->CookieName(), cookie->CookieValue(), cookie->Comment(),
                       cookie->Domain(), cookie->MaxAge(), cookie->Path(), cookie->Secure(), cookie->Version(),
                       cookie->Expires());
            } else {
                Add(cookie->CookieName(), cookie->CookieValue(), cookie->Comment(), cookie->Domain(),
                    cookie->MaxAge(), cookie->Path(), cookie->Secure(), cookie->Version(), cookie->Expires());
            }
        } else {
            Q_EMIT CookieRejected(cookie->CookieName(), cookie->CookieValue(), cookie->Domain(), cookie->Path());
        }
        // Add and Update copy the fields, so the temporary cookie is released whether it was kept
        // or rejected.
        cookie->Release();
        start = pos + 1;
    }
}

void Cookies::ParseSetCookie(const QString& value, CCookie& cookie) const
{
    const int eq = value.indexOf('=');
    // Without '=', the cookie gets an empty name and the method returns before the domain and path
    // defaults are applied.
    if (eq < 0) {
        cookie.setCookieName(QString());
        return;
    }
    cookie.setCookieName(value.left(eq).trimmed());
    const int semi = value.indexOf(';', eq + 1);
    if (semi < 0) {
        cookie.setCookieValue(value.mid(eq + 1).trimmed());
    } else {
        cookie.setCookieValue(value.mid(eq + 1, semi - eq - 1).trimmed());
        // Attribute names are taken as written: one after a blank is not recognised.
        const QStringList parts = value.mid(semi + 1).split(';');
        for (const QString& part : parts) {
            const int peq = part.indexOf('=');
            // Parts without '=' are skipped, so a bare flag such as secure is never set. Attribute
            // values are kept untrimmed.
            if (peq < 0) continue;
            const QString name = part.left(peq).toLower();
            const QString v = part.mid(peq + 1);
            if (name == QLatin1String("domain")) cookie.setDomain(v);
            else if (name == QLatin1String("comment")) cookie.setComment(v);
            else if (name == QLatin1String("max-age")) cookie.setMaxAge(v);
            else if (name == QLatin1String("version")) cookie.setVersion(v);
            else if (name == QLatin1String("path")) cookie.setPath(v);
            else if (name == QLatin1String("secure")) cookie.setSecure(v);
            else if (name == QLatin1String("expires")) cookie.setExpires(v);
        }
    }
    if (cookie.Domain().isEmpty()) cookie.setDomain(m_requestHostName);
    if (cookie.Path().isEmpty()) cookie.setPath(QStringLiteral("/"));
}

bool Cookies::IsCookieForRequest(const CCookie& cookie) const
{
    // The path only has to occur somewhere in the URL, ignoring case. For example, "/shop" matches
    // both ".../shop/cart" and ".../a/shop".
    return cookie.Domain() == m_requestHostName && m_requestURL.contains(cookie.Path(), Qt::CaseInsensitive);
}

int Cookies::FindCookie(const CCookie& cookie) const
{
    for (int i = 0; i < m_items.size(); ++i) {
        const CCookie* c = m_items.at(i);
        if (c->Domain() == cookie.Domain() && c->Path() == cookie.Path() && c->CookieName() == cookie.CookieName())
            return i + 1;
    }
    return 0;
}

void Cookies::Clear()
{
    // Both lists are emptied before any cookie is released, so the jar is already empty while the
    // releases run.
    const QList<CCookie*> items = m_items;
    m_items.clear();
    m_keys.clear();
    for (CCookie* c : items) c->Release();
}

void Cookies::Add(const QString& CookieName, const QString& CookieValue, const QString& Comment, const QString& Domain,
                  const QString& MaxAge, const QString& Path, const QString& Secure, const QString& Version,
                  const QString& Expires, const QString& sKey)
{
    // Keys compare without regard to case, and an empty key is never a duplicate. The check runs
    // before anything is allocated, so a throw leaves the jar unchanged.
    if (!sKey.isEmpty() && indexOfKey(sKey) >= 0) throw std::invalid_argument(kDuplicateKey);
    auto* c = new CCookie();
    assign(*c, CookieName, CookieValue, Comment, Domain, MaxAge, Path, Secure, Version, Expires);
    m_items.append(c);
    m_keys.append(sKey.toLower());
    // Each Add appends one cookie, so the 301st removes the oldest at position 1 and the count
    // stays at 300.
    if (m_items.size() > MaxCookies) Remove(1);
}

void Cookies::Update(qint16 Index, const QString& CookieName, const QString& CookieValue, const QString& Comment,
                     const QString& Domain, const QString& MaxAge, const QString& Path, const QString& Secure,
                     const QString& Version, const QString& Expires, const QString&)
{
    // The unnamed key parameter is ignored, so the entry keeps its old key.
    checkPosition(Index);
    assign(*m_items.at(Index - 1), CookieName, CookieValue, Comment, Domain, MaxAge, Path, Secure, Version, Expires);
}

void Cookies::checkPosition(int index) const
{
    if (index < 1 || index > m_items.size()) throw std::out_of_range(kNoSuchItem);
}

int Cookies::indexOfKey(const QString& key) const
{
    // The result is a list index from 0, and callers add 1 where a position is expected.
    if (key.isEmpty()) return -1;
    return m_keys.indexOf(key.toLower());
}

ICCookie* Cookies::Item(int index) const
{
    checkPosition(index);
    return m_items.at(index - 1);
}

ICCookie* Cookies::Item(const QString& key) const
{
    const int i = indexOfKey(key);
    if (i < 0) throw std::out_of_range(kNoSuchItem);
    return m_items.at(i);
}

void Cookies::Remove(int index)
{
    checkPosition(index);
    CCookie* c = m_items.takeAt(index - 1);
    // Items and keys are removed at the same index so that the two lists stay aligned.
    m_keys.removeAt(index - 1);
    c->Release();
}

void Cookies::Remove(const QString& key)
{
    const int i = indexOfKey(key);
    if (i < 0) throw std::out_of_range(kNoSuchItem);
    Remove(i + 1);
}

QList<ICCookie*> Cookies::NewEnum() const
{
    QList<ICCookie*> list;
    for (CCookie* c : m_items) list.append(c);
    return list;
}

QMetaObject::Connection Cookies::OnCookieRejected(
    QObject* context, std::function<void(const QString&, const QString&, const QString&, const QString&)> handler)
{
    // Without a context the jar itself is used, so the handler stays connected for the jar's whole
    // life.
    return connect(this, &Cookies::CookieRejected, context ? context : this, std::move(handler));
}
