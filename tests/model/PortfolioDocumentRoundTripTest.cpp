// The portfolio document written and read back: every setting byte for byte,
// each in its own field, and a document written by hand.
#include "PortfolioDocumentFixture.h"

// Sets every setting to a value unlike its start-up value and saves it. It then goes back to
// start-up values, loads the file and checks that every value returns. A second save must
// reproduce the first file byte for byte, and the modified flag must be 0 after both the save and
// the load.
TEST_F(PortfolioDocument, EverySettingSurvivesARoundTripByteForByte)
{
    // Both counts go to their largest values before the start-up snapshot. DocumentValues then
    // lists every portfolio entry and modem row in both maps, so the two maps have the same keys.
    g_iPortfolioCount = kMaxPortfolioEntries;
    g_iLastModem = kModemRows - 1;
    const QMap<QString, QString> startup = DocumentValues();
    SetEveryValue();
    const QMap<QString, QString> written = DocumentValues();
    // Every value differs from its start-up value.
    for (auto it = written.begin(); it != written.end(); ++it)
        // (the counts were raised to compare every row in use; the reader always clears g_bFindFastest)
        if (!it.key().contains("g_bFindFastest") && !it.key().startsWith("6.2 ") && !it.key().startsWith("8.1 ")) {
            EXPECT_NE(it.value(), startup.value(it.key())) << qPrintable(it.key());
        }
    const QString first = PathOf("first.pgr");
    // ASSERT, because everything after this reads the saved file.
    ASSERT_TRUE(Save(first));
    // A save that succeeds clears the modified flag.
    EXPECT_EQ(g_bDocumentModified, 0);

    // Going back to start-up values before the load means every value compared below must have
    // come from the file. The flag is set to -1 so that only the load can bring it back to 0.
    RestoreUpdateStartupValues();
    RestoreGlobalStartupValues();
    g_bDocumentModified = -1;
    // Current rather than Older, because the file carries this program's own version text, so no
    // message box appears.
    EXPECT_EQ(Load(first), DocumentLoad::Current);
    EXPECT_EQ(m_boxes.prompts(), QStringList());
    ExpectSameValues(written, DocumentValues());
    EXPECT_EQ(g_bDocumentModified, 0);

    const QString second = PathOf("second.pgr");
    ASSERT_TRUE(Save(second));
    // Saving the reloaded values gives identical bytes, so nothing is rounded, trimmed or
    // re-encoded on the way through.
    EXPECT_EQ(FileBytes(first), FileBytes(second));

    // What a reader of the file sees: CR LF lines, the version in group 13, the 25-character name.
    const auto lines = Parse(FileBytes(first));
    // Group 31 is the last group and holds one line for each of the twelve login slots, so the
    // document ends twelve lines after that group's first line.
    EXPECT_EQ(lines.size(), LineOf(31) + 12);
    // Parse keeps the double quotes around a text, so the version field is compared with its
    // quotes.
    EXPECT_EQ(lines[LineOf(13)][1], "\"" + GetVersionString() + "\"");
    // Fixes the version that a current document carries; StopBitsFollowTheWritersRevision treats
    // 2.0.0023 and later as current.
    EXPECT_EQ(GetVersionString(), "2.0.0033");
    // The name set by SetEveryValue is exactly 25 characters, so it is written without padding.
    EXPECT_EQ(lines[LineOf(6)][0], "\"PagerUser-ABCDEFGHIJKLMNO\"");
    // Group 26 is a single empty line, which parses as one empty field.
    EXPECT_EQ(lines[LineOf(26)], QStringList{""});
    // Truth fields are written as #TRUE#/#FALSE#, while flag fields are plain numbers such as the
    // -1 checked next.
    EXPECT_EQ(lines[LineOf(20)][2], "#TRUE#");
    EXPECT_EQ(lines[LineOf(10)][0], "-1");
    // The passwords are stored scrambled, never in clear.
    EXPECT_FALSE(FileBytes(first).contains(ansi::Encode(g_sPOPPassword)));
}

// Changes one setting at a time and checks that exactly one field of the saved document differs,
// at the line and position the field table gives. It then checks that lowering each count by one
// removes only the last row of the groups that count sizes.
TEST_F(PortfolioDocument, EachSettingChangesExactlyOneFieldOfItsGroup)
{
    SetEveryValue();
    const auto base = Parse(SavedDocument());
    // The skip below leaves out fields whose target holds the variant's first alternative, and
    // also the two counts.
    for (const auto& f : DocumentFields()) {
        // The two counts decide how many lines the document has; they are not single fields.
        if (f.target.index() == 0 || f.highest == kMaxPortfolioEntries || QString(f.variable) == "g_iLastModem")
            continue;
        // Table groups change row 1, which checks that LineOf(group, row) lands past the group's
        // first line; single-row groups only have row 0.
        const int row = f.rows == GroupRows::One ? 0 : 1;
        SCOPED_TRACE(QString("%1 (%2.%3) row %4").arg(f.variable).arg(f.group).arg(f.field).arg(row).toStdString());
        // The new value only has to differ from the old one. A Single swaps between 0.5 and 0.25,
        // so it can never equal the old value. An Integer or Flag becomes 1 when it was 0 and 0
        // otherwise.
        const FieldValue old = GetFieldValue(f, row);
        FieldValue changed;
        switch (f.kind) {
        case FieldKind::Single: changed = std::get<float>(old) == 0.5f ? 0.25f : 0.5f; break;
        case FieldKind::Long: changed = std::get<qint32>(old) + 1; break;
        case FieldKind::Truth: changed = !std::get<bool>(old); break;
        case FieldKind::Integer:
        case FieldKind::Flag: changed = qint16(std::get<qint16>(old) == 0 ? 1 : 0); break;
        // Replaced rather than appended to, so the text stays at the 25 characters the field is
        // written with.
        case FieldKind::FixedText25: changed = QString(25, 'Z'); break;
        // Any other text kind gets an "x" appended.
        default: changed = std::get<QString>(old) + "x"; break;
        }
        SetFieldValue(f, changed, row);
        const auto now = Parse(SavedDocument("changed.pgr"));
        // The old value goes back right after the save, so the next field starts from the base
        // document again.
        SetFieldValue(f, old, row);

        // The line count and each line's field count must match. A change may never add, drop or
        // split a field; for example, a comma inside a text has to stay inside its quotes.
        ASSERT_EQ(now.size(), base.size());
        QStringList differences;
        for (int l = 0; l < base.size(); ++l) {
            ASSERT_EQ(now[l].size(), base[l].size()) << "line " << l;
            for (int i = 0; i < base[l].size(); ++i)
                if (now[l][i] != base[l][i]) differences << QString("%1:%2").arg(l).arg(i + 1);
        }
        EXPECT_EQ(differences, QStringList{QString("%1:%2").arg(LineOf(f.group, row)).arg(f.field)});
    }

    // The two counts: one entry fewer drops the last line of each of the five
    // entry groups, one modem row fewer the last line of group 9.
    auto linesOf = [](int group) {
        // A group's line count comes from its first field's row kind and the counts as they stand;
        // both counts are at their maximum here.
        for (const auto& f : DocumentFields())
            if (f.group == group) return GroupLineCount(f.rows);
        return 0;
    };
    // Each entry holds the count variable, the group and one-based field where it is written, and
    // the groups whose number of lines it sets.
    const struct {
        qint16* count;
        int group;
        int field;
        QList<int> rowGroups;
    } counts[] = {{&g_iPortfolioCount, 6, 2, {7, 14, 16, 25, 29}}, {&g_iLastModem, 8, 1, {9}}};
    for (const auto& c : counts) {
        QList<QStringList> expected = base;
        // The count's own field drops by one, so the portfolio count goes from 50 to 49 and the
        // last modem row from 20 to 19.
        expected[LineOf(c.group)][c.field - 1] = QString::number(*c.count - 1);
        // Lines are removed from the last group backwards. LineOf still counts the full groups, so
        // taking a later line out first leaves the earlier line numbers valid.
        for (int i = c.rowGroups.size() - 1; i >= 0; --i)
            expected.removeAt(LineOf(c.rowGroups[i], linesOf(c.rowGroups[i]) - 1));
        // The count is lowered only after the expected lines are worked out, because LineOf and
        // linesOf read it. It is raised again after the save.
        --*c.count;
        EXPECT_EQ(Parse(SavedDocument("changed.pgr")), expected) << c.group;
        ++*c.count;
    }
}

// ------------------------------------------------------------------ a hand-written document

TEST_F(PortfolioDocument, ReadsAHandWrittenDocument)
{
    // Written by hand: blanks before numbers, exponents, a number without its
    // leading zero, an unquoted text, a Windows-1252 byte and the scrambled
    // passwords "secret" ("vhfuhw") and "pw" ("sz").
    const char* lines[] = {
        "\"login\",\"sz\",\"555-1234\",\"2400,E,7,1\",3",                         // 1
        "1, 2,3 ,1",                                                              // 2
        "\"PAGER1\",\"clear\",\"555-9876\",\"1200,N,8,1\",4",                     // 3
        "5,6,7,1",                                                                // 4
        "3,45,2,2,1,2,1",                                                         // 5
        "\"Bob\",2",                                                              // 6
        "\"XYZ\",120.5,95",                                                       // 7
        "\"ABC\", 1.5E+03,-.25",                                                  // 7
        "1,0",                                                                    // 8
        "\"Modem A\",\"ATZ\",\"AT&F\"",                                           // 9
        "\"Modem B\",\"ATZ1\",\"AT&F1\"",                                         // 9
        "-1,-1,0,-1,0,-1",                                                        // 10
        "\"9:45 am\",\"12:30 pm\",\"4:15 pm\",\"9:15 am\",\"3:45 pm\",\"s1\",\"s2\"",  // 11
        "0,-1,-1,0,17,-4",                                                        // 12
        "160,\"2.0.0033\",-1,0,-1",                                               // 13
        "-1,0",                                                                   // 14
        "0,-1",                                                                   // 14
        "15",                                                                     // 15
        "0",                                                                      // 16
        "-1",                                                                     // 16
        "\"MyISP\",\"user\",\"vhfuhw\",1,\"dialer.exe\",60,2",                    // 17
        "\"pop.example.com\",110,\"bob\",\"sz\"",                                 // 18
        "\"pager@example.com\",\"me@example.com\",\"10.0.0.1\",\"smtp.example.com\"",  // 19
        "25,240,#FALSE#,\"\"",                                                    // 20
        "\"proxy.example.com\",#TRUE#,\"10.0.0.2\"",                              // 21
        "#TRUE#,#TRUE#,2",                                                        // 22
        "#TRUE#,#FALSE#,#TRUE#,1,#TRUE#,3,20",                                    // 23
        "8,#TRUE#",                                                               // 24
        "5.5,-2.5e-3,100000,0",                                                   // 25
        " 1E+10, -7,2000000,1",                                                   // 25
        "",                                                                       // 26
        "#TRUE#,#FALSE#,4,7,1",                                                   // 27
        "\"8080\"",                                                               // 28
        "2,0,#FALSE#",                                                            // 29
        "3,5,#TRUE#",                                                             // 29
        "*99#,2",                                                                 // 30
    };
    // Each line of the table ends in CR LF. Twelve lines follow, "login0"/"sz0" through
    // "login11"/"sz11", and these make up the last group.
    QByteArray bytes;
    for (const char* l : lines) bytes += QByteArray(l) + "\r\n";
    for (int slot = 0; slot < 12; ++slot) bytes += QString("\"login%1\",\"sz%1\"\r\n").arg(slot).toLatin1();
    // Puts the raw byte 0xE9 in place of the name, so the reader's Windows-1252 decoding is what
    // produces the é checked below.
    bytes.replace("\"Bob\"", "\"Caf\xe9\"");
    const QString path = modeltest::WriteTempFile("hand.pgr", bytes);

    // A hand-made file carrying the current version text loads as Current and shows no prompt.
    EXPECT_EQ(Load(path), DocumentLoad::Current);
    EXPECT_EQ(m_boxes.prompts(), QStringList());
    EXPECT_EQ(g_sQSLogin, "login");
    EXPECT_EQ(g_sQSPassword, "pw");
    EXPECT_EQ(g_sQSSettings, "2400,E,7,1");
    EXPECT_EQ(g_iQuoteService, 3);
    // The blanks on either side of the numbers in "1, 2,3 ,1" are ignored.
    EXPECT_EQ(g_iQSParity, 2);
    EXPECT_EQ(g_iQSDataBits, 3);
    EXPECT_EQ(g_iQSStopBits, 1);  // a current document keeps stop-bits position 1
    EXPECT_EQ(g_sPagerPassword, "clear");
    EXPECT_EQ(g_iPagerService, 4);
    EXPECT_EQ(g_iPagerStopBits, 1);
    EXPECT_EQ(g_iDialType, 1);
    // "Café" comes back padded with blanks to 25 characters.
    EXPECT_EQ(g_sPagerUserName, QString("Caf\u00e9").leftJustified(25));
    // ASSERT, because the checks below read entry 1.
    ASSERT_EQ(g_iPortfolioCount, 2);
    EXPECT_EQ(g_Portfolio[0].Ticker, "XYZ");
    EXPECT_EQ(g_Portfolio[0].HighLimit, 120.5f);
    EXPECT_EQ(g_Portfolio[0].LowLimit, 95.0f);
    // " 1.5E+03" gives 1500 and "-.25" gives -0.25: the reader accepts a leading blank, an
    // exponent and a missing leading zero.
    EXPECT_EQ(g_Portfolio[1].HighLimit, 1500.0f);
    EXPECT_EQ(g_Portfolio[1].LowLimit, -0.25f);
    // Group 8 reads "1,0": last modem row 1 and selected row 0, so group 9 holds two lines.
    EXPECT_EQ(g_iLastModem, 1);
    EXPECT_EQ(g_iModemIndex, 0);
    EXPECT_EQ(g_Modems[1].PGRInitString, "AT&F1");
    EXPECT_EQ(g_Modems[2].Name, "Hayes Compatible");  // rows past the last one keep what they held
    EXPECT_EQ(g_bThursday, 0);
    EXPECT_EQ(g_bFriday, -1);
    EXPECT_EQ(g_sStopTime, "3:45 pm");
    EXPECT_EQ(g_sScheduleSpare2, "s2");
    EXPECT_EQ(g_iScheduleSpare1, 17);
    EXPECT_EQ(g_iScheduleSpare2, -4);
    EXPECT_EQ(g_iPagerMaxLength, 160);
    EXPECT_EQ(g_bPagingEnabled, -1);
    EXPECT_EQ(g_bExpandedQuotes, 0);
    EXPECT_EQ(g_Portfolio[0].ToPager, -1);
    EXPECT_EQ(g_Portfolio[1].PageCloseOnly, -1);
    EXPECT_EQ(g_iFrequency, 15);
    EXPECT_EQ(g_Portfolio[0].IsOption, 0);
    EXPECT_EQ(g_Portfolio[1].IsOption, -1);
    // "vhfuhw" in group 17 comes back as "secret".
    EXPECT_EQ(g_sRASPassword, "secret");
    EXPECT_EQ(g_iConnectionType, 1);
    EXPECT_EQ(g_sExternalDialer, "dialer.exe");
    EXPECT_EQ(g_iRASRetries, 2);
    EXPECT_EQ(g_sPOPPassword, "pw");
    EXPECT_EQ(g_sSMTPHostName, "smtp.example.com");
    EXPECT_EQ(g_iSMTPMaxLength, 240);
    EXPECT_FALSE(g_bSMTPPaging);
    EXPECT_EQ(g_sSMTPDomain, "");
    EXPECT_TRUE(g_bUseProxy);
    EXPECT_EQ(g_sProxyAddress, "10.0.0.2");
    EXPECT_TRUE(g_bPageEmailHeaders);
    EXPECT_FALSE(g_bFindFastest);  // whatever the document says
    EXPECT_EQ(g_iOptionServerIndex, 2);
    EXPECT_FALSE(g_bPageNasdaq);
    EXPECT_EQ(g_iPageLineLength, 20);
    EXPECT_TRUE(g_bDigitalPager);
    EXPECT_EQ(g_Portfolio[0].HighChgLimit, 5.5f);
    // A lower-case exponent is accepted too.
    EXPECT_EQ(g_Portfolio[0].LowChgLimit, -0.0025f);
    // A leading blank and a large exponent, " 1E+10".
    EXPECT_EQ(g_Portfolio[1].HighChgLimit, 1e10f);
    EXPECT_EQ(g_Portfolio[1].HighVolumeLimit, 2000000);
    EXPECT_EQ(g_Portfolio[1].SecurityType, 1);
    EXPECT_TRUE(g_bGetNews);
    EXPECT_EQ(g_iFormatStyle, 1);
    EXPECT_EQ(g_sProxyPort, "8080");
    EXPECT_EQ(g_Portfolio[0].Digits, 2);
    EXPECT_EQ(g_Portfolio[0].ServerID, 3);  // stored 0: the document's quote service
    EXPECT_EQ(g_Portfolio[1].ServerID, 5);
    EXPECT_TRUE(g_Portfolio[1].DisableNews);
    EXPECT_EQ(g_sDigitalPrefix, "*99#");  // an unquoted text
    EXPECT_EQ(g_iAlarmMode, 2);
    EXPECT_EQ(g_QuoteServices[11].Login, "login11");
    EXPECT_EQ(g_QuoteServices[11].Password, "pw..");  // "sz11": each character three below
    // Only twelve slot lines follow, so slot 12 gets nothing from the document and keeps its empty
    // login.
    EXPECT_EQ(g_QuoteServices[12].Login, "");
    // Reading a current document in full leaves the document unmodified.
    EXPECT_EQ(g_bDocumentModified, 0);
    // The four proxy values are pushed in this order. The port goes in as the number read from the
    // quoted text "8080".
    EXPECT_EQ(m_http.calls, (QStringList{"ProxyAddress=10.0.0.2", "ProxyServerName=proxy.example.com", "UseProxy=1",
                                         "HTTPPort=8080"}));
    // Quote service 3 turns the mail menus on and opens the quote viewer. The caption is the
    // program name followed by the path that was read.
    EXPECT_EQ(m_view.calls,
              (QStringList{"caption Quorvane - " + path, "menus mail=1", "viewer", "panel"}));
}
