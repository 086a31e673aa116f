/*
 * Holds the headline store as a vector of shared News items with a parallel vector of case-folded
 * keys. The constructor loads news.dat, and the destructor rewrites the whole file. Headlines are
 * found by text, key or 1-based position. PurgeNews and UpdateNewsOut age them by date, and
 * PageMessageString records the headlines it picks so that MarkPagedNews later flags exactly
 * those. File failures become numbered error texts shown in message boxes, not exceptions.
 */
#include "model/NewsStories.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include "common/Ansi.h"
#include "common/AppPath.h"
#include "common/NumText.h"
#include "model/NewsDate.h"
#include "model/Quotes.h"
#include "model/RuntimeError.h"
#include "platform/MessageBox.h"

std::unique_ptr<NewsStories> g_StoredNews;

namespace {

QString truthText(bool value)
{
    return value ? QStringLiteral("True") : QStringLiteral("False");
}

// "True"/"False" in any letter case, or a number (not 0 is true). Anything
// else leaves the value false.
bool readTruth(const QString& text)
{
    // Any other text is true only when num::ParseNumber accepts it as a number other than 0.
    const QString t = text.trimmed();
    if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0) return true;
    double v = 0.0;
    return num::ParseNumber(t, v) && v != 0.0;
}

// The message of a failure while reading or writing news.dat.
QString fileErrorText(int number)
{
    switch (number) {
    case RuntimeError::FileNotFound: return QStringLiteral("ERROR 53: That file doesn't exist.");
    case RuntimeError::DriveNotAvailable: return QStringLiteral("ERROR 68: Drive not available.");
    case RuntimeError::PathNotFound: return QStringLiteral("ERROR 76: That path doesn't exist.");
    default: return QStringLiteral("ERROR %1 occurred.").arg(number);
    }
}

// The error number of a failed open, read or write of path.
int fileErrorNumber(const QFileDevice& file, const QString& path)
{
    const QFileInfo info(path);
    if (!info.dir().exists()) return RuntimeError::PathNotFound;
    switch (file.error()) {
    case QFileDevice::PermissionsError: return RuntimeError::PermissionDenied;
    case QFileDevice::ReadError:
    case QFileDevice::WriteError:
    case QFileDevice::ResourceError: return RuntimeError::DeviceIO;
    case QFileDevice::OpenError:
        // An open failure is narrowed by the path: a folder, an existing unreadable file, or a
        // parent folder that cannot be written.
        if (info.isDir()) return RuntimeError::PathFileAccess;
        if (info.exists() && !info.isReadable()) return RuntimeError::PermissionDenied;
        if (!QFileInfo(info.absolutePath()).isWritable()) return RuntimeError::PermissionDenied;
        return RuntimeError::PathFileAccess;
    default: return RuntimeError::PathFileAccess;
    }
}

} // namespace

NewsStories::NewsStories()
    : m_path(g_sAppPath.isEmpty() ? QString() : g_sAppPath + QStringLiteral("/news.dat"))
{
    ReadNews();
}

NewsStories::~NewsStories()
{
    WriteNews();
}

NewsStories::Item_t NewsStories::Add(Item_t NewMember, const QString& Key)
{
    // Keys are compared case-folded, so "IBM" and "ibm" clash. A headline without a key stores an
    // empty string that no lookup matches, so keyless headlines may repeat.
    const QString k = Key.isEmpty() ? QString() : Fold(Key);
    if (!k.isEmpty() && PositionOfKey(k) >= 0) throw RuntimeError(RuntimeError::DuplicateKey);
    m_items.push_back(NewMember);
    m_keys.push_back(k);
    return NewMember;
}

qsizetype NewsStories::PositionOfKey(const QString& folded) const
{
    for (std::size_t i = 0; i < m_keys.size(); ++i)
        if (m_keys[i] == folded) return static_cast<qsizetype>(i);
    return -1;
}

bool NewsStories::IsNewsOut(const QString& Ticker) const
{
    for (const Item_t& n : m_items)
        if (n->Ticker() == Ticker && n->bNew()) return true;
    return false;
}

void NewsStories::UpdateNewsOut()
{
    const QDate today = NewsToday();
    for (const Item_t& n : m_items) {
        if (!n->bNew()) continue;
        QDate d;
        // Only flagged headlines are checked, so none becomes new here; a date that does not read
        // leaves the flag set.
        if (ReadNewsDate(n->sDate(), today.year(), d)) n->setbNew(d == today);
    }
}

int NewsStories::FindStory(const QString& NewsLine) const
{
    for (std::size_t i = 0; i < m_items.size(); ++i)
        if (m_items[i]->NewsLine() == NewsLine) return static_cast<int>(i + 1);
    return 0;
}

NewsStories::Item_t NewsStories::Item(int Index) const
{
    if (Index < 1 || Index > Count()) throw RuntimeError(RuntimeError::SubscriptOutOfRange);
    return m_items[static_cast<std::size_t>(Index - 1)];
}

NewsStories::Item_t NewsStories::Item(const QString& Key) const
{
    const qsizetype i = Key.isEmpty() ? -1 : PositionOfKey(Fold(Key));
    if (i < 0) throw RuntimeError(RuntimeError::InvalidArgument);
    return m_items[static_cast<std::size_t>(i)];
}

void NewsStories::Remove(int Index)
{
    if (Index < 1 || Index > Count()) throw RuntimeError(RuntimeError::SubscriptOutOfRange);
    m_items.erase(m_items.begin() + (Index - 1));
    m_keys.erase(m_keys.begin() + (Index - 1));
}

void NewsStories::Remove(const QString& Key)
{
    const qsizetype i = Key.isEmpty() ? -1 : PositionOfKey(Fold(Key));
    if (i < 0) throw RuntimeError(RuntimeError::InvalidArgument);
    Remove(static_cast<int>(i + 1));
}

void NewsStories::PurgeNews(qint16 Days)
{
    if (Days < 1) return;
    const QDate today = NewsToday();
    std::size_t kept = 0;
    for (std::size_t i = 0; i < m_items.size(); ++i) {
        QDate d;
        // An undated headline stays; so does one exactly Days old.
        const bool old = ReadNewsDate(m_items[i]->sDate(), today.year(), d) && d.daysTo(today) > Days;
        if (old) continue;
        m_items[kept] = m_items[i];
        m_keys[kept] = m_keys[i];
        ++kept;
    }
    m_items.resize(kept);
    m_keys.resize(kept);
}

QString NewsStories::PageMessageString(qint16 Most)
{
    QString text;
    int count = 0;
    m_lastPaged.clear();
    const QDate today = NewsToday();
    for (const Item_t& n : m_items) {
        if (n->Paged()) continue;
        const Quotes::Item_t quote = g_StockQuotes.Item(n->Ticker());
        // A headline whose ticker has no quote entry, or whose stock is not set to go to the
        // pager, is skipped.
        if (!quote || !quote->ToPager()) continue;
        QDate d;
        // A date that does not read counts as today, so the headline is still sent.
        if (!ReadNewsDate(n->sDate(), today.year(), d)) d = today;
        // With today 12/20, a headline of 12/19 is 1 day old and sent, and one of 12/18 is
        // skipped; a later date gives a negative count and passes.
        if (d.daysTo(today) > 1) continue;

        text += QLatin1Char('<') + n->Ticker() + QLatin1Char(' ') + n->sDate() + QStringLiteral("> ") + n->NewsLine() +
                QLatin1Char('\n');
        m_lastPaged.push_back(n);
        ++count;
        // The check follows the increment, so a Most of 0 or below still takes one headline before
        // stopping.
        if (count >= Most) break;
    }
    return text;
}

void NewsStories::MarkPagedNews()
{
    // The marks fall on the shared News objects, so the stored headlines themselves become paged.
    for (const Item_t& n : m_lastPaged) n->setPaged(true);
    m_lastPaged.clear();
}

void NewsStories::WriteNews()
{
    const QString& path = m_path;
    if (path.isEmpty()) return;

    QByteArray bytes;
    for (const Item_t& n : m_items) {
        const QString line = n->Ticker() + QLatin1Char('\t') + n->NewsLine() + QLatin1Char('\t') + n->NewsSource() +
                             QLatin1Char('\t') + truthText(n->bNew()) + QLatin1Char('\t') + truthText(n->Paged()) +
                             QLatin1Char('\t') + n->sDate() + QLatin1Char('\t') + n->Time() + QStringLiteral("\r\n");
        bytes += ansi::Encode(line);
    }

    // A short write is caught before the commit: a commit after a failed
    // flush can still put the cut-off file in place.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.flush() ||
        file.error() != QFileDevice::NoError || !file.commit()) {
        // The error number is read from the file before the unfinished write is abandoned;
        // QSaveFile then leaves the previous news.dat in place.
        const int number = fileErrorNumber(file, path);
        file.cancelWriting();
        MsgBox(QStringLiteral("NewsStories::WriteNews: ") + fileErrorText(number), vbOKOnly);
    }
}

void NewsStories::ReadNews()
{
    const QString& path = m_path;
    if (path.isEmpty()) return;
    QFile file(path);
    if (!file.exists()) {
        // A missing parent folder is a failure worth telling; a missing file is not.
        if (!QFileInfo(path).dir().exists())
            MsgBox(QStringLiteral("NewsStories::ReadNews: ") + fileErrorText(RuntimeError::PathNotFound), vbOKOnly);
        return;
    }
    QByteArray bytes;
    if (!file.open(QIODevice::ReadOnly)) {
        MsgBox(QStringLiteral("NewsStories::ReadNews: ") + fileErrorText(fileErrorNumber(file, path)), vbOKOnly);
        return;
    }
    bytes = file.readAll();
    // A read error does not stop the load: the bytes read are still parsed, and the message comes
    // after.
    const bool failed = file.error() != QFileDevice::NoError;
    const int number = failed ? fileErrorNumber(file, path) : 0;
    file.close();

    // Lines end at CR LF, a lone CR or a lone LF; a last line needs no end.
    const QString text = ansi::Decode(bytes);
    qsizetype start = 0;
    const qsizetype size = text.size();
    while (start < size) {
        qsizetype end = start;
        while (end < size && text.at(end) != QLatin1Char('\r') && text.at(end) != QLatin1Char('\n')) ++end;
        // Every line becomes a headline, an empty one included. A final line end adds none,
        // because start then reaches size.
        auto story = std::make_shared<News>();
        ParseNewsLine(text.mid(start, end - start), *story);
        m_items.push_back(story);
        m_keys.push_back(QString());
        // CR LF counts as one line end; without this step the LF would end an empty line and add
        // an empty headline.
        if (end < size && text.at(end) == QLatin1Char('\r') && end + 1 < size && text.at(end + 1) == QLatin1Char('\n'))
            ++end;
        start = end + 1;
    }
    if (failed) MsgBox(QStringLiteral("NewsStories::ReadNews: ") + fileErrorText(number), vbOKOnly);
}

void NewsStories::ParseNewsLine(const QString& line, News& story) const
{
    const QStringList fields = line.split(QLatin1Char('\t'));
    // Fields past index 20 are ignored, and missing ones read as empty texts, so a line of three
    // fields has no date or time.
    auto field = [&fields](int i) { return i < fields.size() && i <= 20 ? fields.at(i) : QString(); };
    story.setbNew(readTruth(field(3)));
    story.setNewsLine(field(1));
    story.setNewsSource(field(2));
    story.setPaged(readTruth(field(4)));
    story.setsDate(field(5));
    story.setTicker(field(0));
    story.setTime(field(6));
    const QDate today = NewsToday();
    QDate d;
    // A date that reads replaces the stored new flag, so a headline dated before today loads as
    // not new, whatever the file said.
    if (ReadNewsDate(story.sDate(), today.year(), d)) story.setbNew(d == today);
}
