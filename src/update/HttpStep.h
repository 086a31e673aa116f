#pragma once
// Which step of a run the program's HTTP client g_HTTP is fetching for, so
// that the activity line of one of its errors says which step failed and at
// which host: "Market indices from quotes.example.com: HTTP Winsock Error
// 1001, WSAHOST_NOT_FOUND: Host not found". Steps nest; the innermost names
// the line.
#include <QString>

class HttpStep {
public:
    explicit HttpStep(const QString& step);
    ~HttpStep();
    HttpStep(const HttpStep&) = delete;
    HttpStep& operator=(const HttpStep&) = delete;

private:
    QString m_outer;
};

// The activity line for an HTTPError text of g_HTTP: "<step> from <host>: "
// before the text while a step fetches (the host as g_HTTP names it, without
// any user name or password), the text alone otherwise.
QString HttpErrorLine(const QString& sMessage);
