#include "update/QuoteSites.h"

#include "platform/MessageBox.h"
#include "platform/SettingsStore.h"

namespace {
// The site of a setting, without the slashes a user may have typed at its end.
QString site(const char* key, const char* fallback)
{
    QString s = GetSetting(AppTitle(), QStringLiteral("Settings"), QString::fromLatin1(key),
                           QString::fromLatin1(fallback))
                    .trimmed();
    if (s.isEmpty()) s = QString::fromLatin1(fallback);
    while (s.endsWith(QLatin1Char('/'))) s.chop(1);
    return s;
}
} // namespace

QString IndexPageAddress()
{
    return site(kIndexSiteKey, kDefaultIndexSite) + QStringLiteral("/cgi-bin/getquote.dll?ticker=csco");
}

QString QuotePagePrefix()
{
    return site(kQuoteSiteKey, kDefaultQuoteSite) + QStringLiteral("/q?d=v1&s=");
}
