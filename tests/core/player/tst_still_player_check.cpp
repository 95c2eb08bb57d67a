// The look every half second at a playing player: one that stands is started again, then taken
// afresh; never while it still sets up its video, and never twice in a row without a move.

#include "still_player_check.h"

#include <QtTest>

class StillPlayerCheckTest : public QObject
{
    Q_OBJECT

private slots:
    void looks_data();
    void looks();
};

// A script of looks, one word each: "p500" plays with its media loaded at 500 ms, "l500" plays
// while it loads, "s500" is paused; "c" is a change of state the player made, "n" another video
// going in (neither is a look). The expected answers, one letter a look: "." nothing, "r" start
// it again, "R" take it afresh, "h" taking it afresh is held back.
void StillPlayerCheckTest::looks_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<QString>("answers");

    const QString stands7 = "p500 p500 p500 p500 p500 p500 p500 ";
    QTest::newRow("moving") << "p0 p500 p1000 p1500 p2000 p2500 p3000 p3500"
                            << "........";
    QTest::newRow("stands") << stands7 << "...r..R";
    QTest::newRow("paused never") << "s500 s500 s500 s500 s500 s500 s500 s500"
                                  << "........";
    QTest::newRow("setting up never") << "l0 l0 l0 l0 l0 l0 l0 l0 l0 l0"
                                      << "..........";
    QTest::newRow("a load in between counts anew")
        << "p500 p500 p500 p500 p500 l500 p500 p500 p500 p500 p500 p500 p500"
        << "...r.....r..R";
    QTest::newRow("a change of state counts anew") << "p500 p500 p500 p500 c " + stands7
                                                   << "...r"
                                                      "...r..R";
    // Taken afresh, it loads and stands again: it is left as it is, and said so once.
    QTest::newRow("never twice in a row") << stands7 + "l500 l500 " + stands7 + "p500 p500 p500 p500"
                                          << "...r..R"
                                             ".."
                                             "...r..h"
                                             "....";
    QTest::newRow("nor when it is set up slowly after the first") << stands7 + "l500 p500 l500 l500 " + stands7
                                                                  << "...r..R"
                                                                     "...."
                                                                     "...r..h";
    QTest::newRow("again once it has moved") << stands7 + "l500 p500 p600 " + stands7
                                             << "...r..R"
                                                "..."
                                                "...r..R";
    QTest::newRow("held back until it moves") << stands7 + "l500 " + stands7 + "p600 " + stands7
                                              << "...r..R"
                                                 "."
                                                 "...r..h"
                                                 "."
                                                 "...r..R";
    QTest::newRow("another video may be taken afresh") << stands7 + "n l0 " + stands7
                                                       << "...r..R"
                                                          "."
                                                          "...r..R";
}

void StillPlayerCheckTest::looks()
{
    QFETCH(QString, script);
    QFETCH(QString, answers);
    StillPlayerCheck check;
    QString given;
    for (const QString &word : script.split(' ', Qt::SkipEmptyParts)) {
        const QChar kind = word.at(0);
        if (kind == 'c') {
            check.restart_counting();
            continue;
        }
        if (kind == 'n') {
            check.new_video();
            continue;
        }
        switch (check.look(kind != 's', kind == 'p' || kind == 's', word.mid(1).toLongLong())) {
        case StillPlayerCheck::Action::None: given += '.'; break;
        case StillPlayerCheck::Action::Restart: given += 'r'; break;
        case StillPlayerCheck::Action::Reload: given += 'R'; break;
        case StillPlayerCheck::Action::HeldBack: given += 'h'; break;
        }
    }
    QCOMPARE(given, answers);
}

QTEST_APPLESS_MAIN(StillPlayerCheckTest)
#include "tst_still_player_check.moc"
