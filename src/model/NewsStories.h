#pragma once
// The headline store: every headline fetched, across runs, in the order they
// were added. It reads news.dat from the program folder when it is made and
// writes the whole store back there when it ends.
//
// news.dat: one line per headline ended by CR LF, seven fields separated by
// TAB: ticker, headline, source, new ("True"/"False"), paged ("True"/"False"),
// date, time. Windows-1252 text.
#include <QHash>
#include <QString>
#include <memory>
#include <vector>

#include "model/News.h"

class NewsStories {
public:
    using Item_t = std::shared_ptr<News>;

    // Reads news.dat (a missing file gives an empty store, without a message).
    NewsStories();
    // Writes news.dat.
    ~NewsStories();
    NewsStories(const NewsStories&) = delete;
    NewsStories& operator=(const NewsStories&) = delete;

    // Appends the headline, under Key when it is not empty; a key already in
    // use raises error 457. Returns the added headline.
    Item_t Add(Item_t NewMember, const QString& Key = QString());
    // True when a headline of exactly this ticker (letter case counts) is new.
    bool IsNewsOut(const QString& Ticker) const;
    // At a change of day: a new headline whose date reads as a date stays new
    // only when that date is today.
    void UpdateNewsOut();
    // 1-based position of the first headline whose text is exactly NewsLine, 0 when none.
    int FindStory(const QString& NewsLine) const;
    // The headline at a 1-based position (error 9 outside) or with a key (error 5 when absent).
    Item_t Item(int Index) const;
    Item_t Item(const QString& Key) const;
    int Count() const { return static_cast<int>(m_items.size()); }
    void Remove(int Index);
    void Remove(const QString& Key);
    std::vector<Item_t>::const_iterator begin() const { return m_items.begin(); }
    std::vector<Item_t>::const_iterator end() const { return m_items.end(); }

    // Removes every headline more than Days whole days old (Days below 1
    // removes nothing). A headline whose date does not read stays.
    void PurgeNews(qint16 Days);
    // The headline page text of at most Most unsent headlines of stocks that
    // go to the pager, dated yesterday or later: "<IBM 12/16/26> headline\n"
    // each. At least one is taken when any qualifies. The headlines are not
    // marked sent here: a page can still fail or be left unsent.
    QString PageMessageString(qint16 Most);
    // Marks sent the headlines of the last PageMessageString text, once the
    // page that holds them went out.
    void MarkPagedNews();

    // Writes every headline to news.dat, replacing the file as a whole: a
    // failed write leaves the previous file as it was. A failure is shown in
    // a message box.
    void WriteNews();
    // Appends the headlines of news.dat. A missing file is no error; other
    // failures are shown in a message box.
    void ReadNews();

    // The file the store reads and writes: news.dat in the program folder as
    // it was when the store was made (empty when the program folder was not
    // set then; the store then stays in memory and never replaces a file it
    // did not read).
    const QString& FilePath() const { return m_path; }

private:
    void ParseNewsLine(const QString& line, News& story) const;
    static QString Fold(const QString& key) { return key.toCaseFolded(); }
    qsizetype PositionOfKey(const QString& key) const;

    QString m_path;
    std::vector<Item_t> m_items;
    std::vector<QString> m_keys;  // folded key of each headline, empty when none
    std::vector<Item_t> m_lastPaged;  // the headlines of the last page text
};

// The program's headline store, made at start-up and released at shut-down.
extern std::unique_ptr<NewsStories> g_StoredNews;
