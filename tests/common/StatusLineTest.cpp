// The activity box keeps the newest lines and drops its oldest 4096 characters
// once it holds 16384 or more.
#include <gtest/gtest.h>

#include "common/Clock.h"
#include "common/StatusLine.h"
#include "common/TextBox.h"

TEST(AddStatusLineTest, CutsTheBoxOnlyFrom16384Characters)
{
    SetNowFunction([] { return QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5)); });
    const QString line = "msg   2026-01-02 03:04:05\r\n";
    const struct {
        int before;
        int keptFromOld;
    } cases[] = {{16384, 12288}, {16383, 16383}, {20000, 15904}, {0, 0}};
    for (const auto& c : cases) {
        TextBox box;
        QString old;
        for (int i = 0; i < c.before; ++i) old.append(QChar('a' + i % 26));
        box.setText(old);
        SetStatusBox(&box);
        AddStatusLine("msg");
        SetStatusBox(nullptr);
        EXPECT_EQ(box.text(), old.right(c.keptFromOld) + line) << c.before;
    }
    SetNowFunction({});
}
