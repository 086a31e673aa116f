/*
 * Counts each cookie object in and out of the library's object tally and gives it the next debug
 * number; Release deletes it when the last reference goes.
 */
#include "HTTP/CCookie.h"

#include "HTTP/ObjectCount.h"
#include "HTTP/modClassIDGenerator.h"

CCookie::CCookie() : m_debugId(NextClassDebugID())
{
    ObjectCreated();
}

CCookie::~CCookie()
{
    ObjectDestroyed();
}

unsigned long CCookie::AddRef()
{
    return ++m_refs;
}

unsigned long CCookie::Release()
{
    const unsigned long left = --m_refs;
    if (left == 0) delete this;
    return left;
}

QString CCookie::CreateCookie() const
{
    // Gives, for example, a=b;$Path=/;$Domain=x.com for name a, value b, path / and domain x.com;
    // the other five attributes are left out.
    return m_name + "=" + m_value + ";$Path=" + m_path + ";$Domain=" + m_domain;
}

bool CCookie::HasLineBreak() const
{
    auto broken = [](const QString& s) { return s.contains(QChar(13)) || s.contains(QChar(10)); };
    return broken(m_name) || broken(m_value);
}
