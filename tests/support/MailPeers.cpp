/*
 * Drives the two real mail servers through the files they share rather than the network.
 * DovecotPeer adds and removes messages directly in the announced Maildir, so the POP3 server sees
 * another mail program's work. SmtpPeer steers the SMTP server by rewriting rules.json and reads
 * back each DATA attempt it stored as attempt-*.json. One peer of each kind lives in a static
 * slot: it is created on the first SharedDovecot or SharedSmtp call and destroyed by a gtest
 * environment after the last test.
 */
#include "support/MailPeers.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <gtest/gtest.h>
#include <memory>
#include <unistd.h>

namespace testenv {

QByteArray TestMail::bytes() const
{
    // Extra header lines come first, then From, a fixed To, Subject, and Date and Message-ID only
    // when set, then the blank line and the body; padding follows as lines of x's ending CR LF.
    QByteArray out;
    for (const QString& line : extraHeaders) out += line.toUtf8() + "\r\n";
    out += "From: " + from.toUtf8() + "\r\n";
    out += "To: tester@example.test\r\n";
    out += "Subject: " + subject.toUtf8() + "\r\n";
    if (!date.isEmpty()) out += "Date: " + date.toUtf8() + "\r\n";
    if (!messageId.isEmpty()) out += "Message-ID: " + messageId.toUtf8() + "\r\n";
    out += "\r\n" + body.toUtf8();
    while (out.size() < padTo) out += QByteArray(qMin<qsizetype>(76, padTo - out.size() + 2), 'x') + "\r\n";
    return out;
}

namespace {
// A loaded machine can take many seconds to start a server; an idle one takes about one.
constexpr int kStartTimeoutMs = 60000;
} // namespace

DovecotPeer::DovecotPeer() : m_peer(QStringLiteral("dovecot_run.py"), {}, kStartTimeoutMs) {}

QString DovecotPeer::log() const
{
    QFile f(m_peer.value(QStringLiteral("LOG")));
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

QString DovecotPeer::addMessage(const QByteArray& raw)
{
    // Dovecot numbers new mail in the order of the file names.
    ++m_added;
    // The leading number and the counter grow together, so the third message added is named
    // 1700000003.M3P<pid>.test and names sort in the order they were added.
    const QString name = QStringLiteral("%1.M%2P%3.test").arg(1700000000 + m_added).arg(m_added).arg(::getpid());
    const QString path = maildir() + "/new/" + name;
    // The message is written in tmp and renamed into new only once complete, so the server never
    // lists half a message; any failure returns an empty name.
    QFile f(maildir() + "/tmp/" + name);
    if (!f.open(QIODevice::WriteOnly) || f.write(raw) != raw.size()) return QString();
    f.close();
    f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    // As root, the mail processes run as another user who must own what they move.
    if (::geteuid() == 0) {
        const auto uid = static_cast<uid_t>(m_peer.value(QStringLiteral("MAILUID")).toUInt());
        const auto gid = static_cast<gid_t>(m_peer.value(QStringLiteral("MAILGID")).toUInt());
        if (::chown(QFile::encodeName(f.fileName()).constData(), uid, gid) != 0) return QString();
    }
    if (!f.rename(path)) return QString();
    return name;
}

bool DovecotPeer::removeMessage(const QString& name)
{
    for (const char* sub : {"/new", "/cur"}) {
        QDir dir(maildir() + sub);
        for (const QString& file : dir.entryList(QDir::Files))
            if (file == name || file.startsWith(name + ":")) return dir.remove(file);
    }
    return false;
}

void DovecotPeer::clear()
{
    for (const QString& name : messages()) removeMessage(name);
}

QStringList DovecotPeer::messages() const
{
    QStringList names;
    for (const char* sub : {"/new", "/cur"})
        for (const QString& file : QDir(maildir() + sub).entryList(QDir::Files)) names << file.section(':', 0, 0);
    names.sort();
    return names;
}

QByteArray SmtpEnvelope::body() const
{
    const qsizetype end = content.indexOf("\r\n\r\n");
    return end < 0 ? QByteArray() : content.mid(end + 4);
}

QString SmtpEnvelope::header(const QString& name) const
{
    const qsizetype end = content.indexOf("\r\n\r\n");
    // Without a blank line the whole content is searched; trimming drops the CR, the value is what
    // follows the first colon, and continuation lines are not joined.
    for (const QByteArray& line : content.left(end < 0 ? content.size() : end).split('\n')) {
        const QString l = QString::fromLatin1(line).trimmed();
        if (l.section(':', 0, 0).compare(name, Qt::CaseInsensitive) == 0) return l.section(':', 1).trimmed();
    }
    return QString();
}

SmtpPeer::SmtpPeer() : m_peer(QStringLiteral("smtp_run.py"), {}, kStartTimeoutMs) {}

void SmtpPeer::writeRules(const QByteArray& json)
{
    // QSaveFile replaces rules.json only on commit, so the server never reads half a rule set; if
    // opening fails the old rules stay and nothing reports it.
    QSaveFile f(m_peer.value(QStringLiteral("DIR")) + "/rules.json");
    if (f.open(QIODevice::WriteOnly)) {
        f.write(json);
        f.commit();
    }
}

void SmtpPeer::rejectAll(const QString& reply)
{
    writeRules(QJsonDocument(QJsonObject{{"reject_all", true}, {"reply", reply}}).toJson());
}

void SmtpPeer::rejectAttempts(const QList<int>& attempts)
{
    QJsonArray list;
    for (int a : attempts) list.append(a);
    writeRules(QJsonDocument(QJsonObject{{"reject", list}}).toJson());
}

void SmtpPeer::acceptAll()
{
    writeRules("{}");
}

void SmtpPeer::reset()
{
    QDir dir(m_peer.value(QStringLiteral("DIR")));
    // Stored attempts go before the rules return to accepting everything.
    for (const QString& file : dir.entryList({QStringLiteral("attempt-*.json")}, QDir::Files)) dir.remove(file);
    acceptAll();
}

QList<SmtpEnvelope> SmtpPeer::attempts() const
{
    QList<SmtpEnvelope> out;
    QDir dir(m_peer.value(QStringLiteral("DIR")));
    // Name order gives attempt order; files that cannot be opened are skipped.
    for (const QString& file : dir.entryList({QStringLiteral("attempt-*.json")}, QDir::Files, QDir::Name)) {
        QFile f(dir.filePath(file));
        if (!f.open(QIODevice::ReadOnly)) continue;
        const QJsonObject o = QJsonDocument::fromJson(f.readAll()).object();
        SmtpEnvelope e;
        e.helo = o.value("helo").toString();
        e.mailFrom = o.value("mail_from").toString();
        for (const QJsonValue& r : o.value("rcpt_tos").toArray()) e.rcptTos << r.toString();
        e.content = o.value("content").toString().toLatin1();
        e.accepted = o.value("accepted").toBool();
        e.reply = o.value("reply").toString();
        out << e;
    }
    return out;
}

QList<SmtpEnvelope> SmtpPeer::accepted() const
{
    QList<SmtpEnvelope> out;
    for (const SmtpEnvelope& e : attempts())
        if (e.accepted) out << e;
    return out;
}

namespace {
std::unique_ptr<DovecotPeer>& dovecotSlot()
{
    // Held by pointer so the environment below can stop the server before static destruction at
    // exit.
    static std::unique_ptr<DovecotPeer> peer;
    return peer;
}

std::unique_ptr<SmtpPeer>& smtpSlot()
{
    static std::unique_ptr<SmtpPeer> peer;
    return peer;
}

// Stops the shared servers after the last test, while the application still exists.
class MailPeersEnvironment : public ::testing::Environment {
public:
    void TearDown() override
    {
        dovecotSlot().reset();
        smtpSlot().reset();
    }
};

void registerEnvironment()
{
    // The static runs the registration once however often the accessors are called; gtest owns the
    // environment.
    static const bool registered = [] {
        ::testing::AddGlobalTestEnvironment(new MailPeersEnvironment);
        return true;
    }();
    (void)registered;
}
} // namespace

DovecotPeer& SharedDovecot()
{
    registerEnvironment();
    if (!dovecotSlot()) dovecotSlot() = std::make_unique<DovecotPeer>();
    return *dovecotSlot();
}

SmtpPeer& SharedSmtp()
{
    registerEnvironment();
    if (!smtpSlot()) smtpSlot() = std::make_unique<SmtpPeer>();
    return *smtpSlot();
}

} // namespace testenv
