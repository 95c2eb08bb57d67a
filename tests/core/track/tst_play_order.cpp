// The play order: rebuilding it when videos are shown or hidden, which video becomes current
// afterwards, stepping through it, and the start-skip and instant-replay positions.

#include "play_order.h"
#include "shared_tables.h"

#include <QtTest>

namespace {

// Ten loaded videos; `disabled` lists the hidden ones.
void load_videos(int count, const QList<int> &disabled, int current)
{
    // The tables are globals shared by the tests, so each load starts with a reset. The flags are
    // cleared directly, which leaves the play order stale until the rebuild, and currentBlock has
    // to be set before that call because the resulting position is worked out from it.
    reset_movie_blocks(1.0);
    nBlocks = count;
    for (int b : disabled)
        blocks[b].enabled = false;
    currentBlock = current;
    rebuild_play_order();
}

// Copies only the first nMBlocks entries of mBlock, the part in use, so a test can compare the
// whole order in one go. With nothing enabled the list is empty.
QList<int> play_order()
{
    QList<int> order;
    for (int i = 0; i < nMBlocks; ++i)
        order << mBlock[i];
    return order;
}

} // namespace

// Qt Test runs each private slot as a test and feeds it the rows of the slot with the same name
// plus _data. QFETCH finds a column by its name, so column names, row order and fetched types have
// to change together.
class PlayOrderTest : public QObject
{
    Q_OBJECT

private slots:
    void rebuild_data()
    {
        QTest::addColumn<QList<int>>("disabled");
        QTest::addColumn<int>("current");
        QTest::addColumn<QList<int>>("order");
        QTest::addColumn<int>("position");

        QTest::newRow("all enabled") << QList<int>{} << 4 << QList<int>{0, 1, 2, 3, 4} << 4;
        // The position is an index into the order, not a video number: with 0 and 2 hidden the
        // order is 1, 3, 4, so video 3 sits at position 1.
        QTest::newRow("earlier ones hidden") << QList<int>{0, 2} << 3 << QList<int>{1, 3, 4} << 1;
        // The current video itself hidden: the position of the next enabled one.
        QTest::newRow("current hidden") << QList<int>{1, 2} << 2 << QList<int>{0, 3, 4} << 1;
        // No enabled video follows 4, so the position falls back to the last entry, index 2.
        QTest::newRow("current beyond the last enabled") << QList<int>{3, 4} << 4 << QList<int>{0, 1, 2} << 2;
        QTest::newRow("all hidden") << QList<int>{0, 1, 2, 3, 4} << 2 << QList<int>{} << -1;
    }
    void rebuild()
    {
        QFETCH(QList<int>, disabled);
        QFETCH(int, current);
        QFETCH(QList<int>, order);
        QFETCH(int, position);

        load_videos(5, disabled, current);
        QCOMPARE(play_order(), order);
        QCOMPARE(int(nMBlocks), order.size());
        QCOMPARE(int(currentMBlock), position);
    }

    void range_change_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<QList<int>>("hiddenBefore");
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("rangeSize");
        QTest::addColumn<bool>("enable");
        QTest::addColumn<int>("selected"); // -1: none
        QTest::addColumn<int>("selectedPosition");

        QTest::newRow("hide a trip in the middle") << 10 << QList<int>{} << 3 << 2 << false << 5 << 3;
        // Videos 6 and 7 get hidden while 8 and 9 already are. Nothing enabled follows, so the
        // choice wraps to the first enabled video, here 0.
        QTest::newRow("hide with nothing enabled behind") << 10 << QList<int>{8, 9} << 6 << 2 << false << 0 << 0;
        QTest::newRow("hide, nothing behind, first video hidden too")
            << 10 << QList<int>{0, 8, 9} << 6 << 2 << false << 1 << 0;
        // A range that reaches the end of the loaded videos selects nothing, although 0 to 7 are
        // still shown. In the wrapping rows above, loaded but hidden videos still lie behind the
        // range.
        QTest::newRow("hide the last two") << 10 << QList<int>{} << 8 << 2 << false << -1 << -1;
        QTest::newRow("show a trip") << 10 << QList<int>{3, 4} << 3 << 2 << true << 3 << 3;
        // Hiding 0 to 3 leaves only video 4, which moves up to position 0.
        QTest::newRow("one video left") << 5 << QList<int>{} << 0 << 4 << false << 4 << 0;
        QTest::newRow("hide everything") << 5 << QList<int>{} << 0 << 5 << false << -1 << -1;
        QTest::newRow("range past the loaded videos") << 5 << QList<int>{} << 3 << 100 << false << -1 << -1;
    }
    void range_change()
    {
        QFETCH(int, count);
        QFETCH(QList<int>, hiddenBefore);
        QFETCH(int, first);
        QFETCH(int, rangeSize);
        QFETCH(bool, enable);
        QFETCH(int, selected);
        QFETCH(int, selectedPosition);

        load_videos(count, hiddenBefore, 0);
        // The flags change first, then the order is rebuilt, and only then is the selection asked
        // for, so it is judged on the state after the change.
        set_blocks_enabled(first, rangeSize, enable);
        rebuild_play_order();
        const int block = block_after_range_change(first, rangeSize, enable);
        QCOMPARE(block, selected);
        // With -1 there is no video to index, and selectedPosition is not checked.
        if (block >= 0) {
            QVERIFY(blocks[block].enabled);
            QCOMPARE(play_order_at(selectedPosition), block);
        }
    }

    void set_enabled_stays_within_the_loaded_blocks()
    {
        load_videos(4, {}, 0);
        // Entry 4 is the first one past the four loaded videos. Enabling it by hand makes it a
        // marker: the range from -2 to 97 covers it, yet it must stay untouched.
        blocks[4].enabled = true;
        set_blocks_enabled(-2, 100, false);
        for (int b = 0; b < 4; ++b)
            QVERIFY(!blocks[b].enabled);
        QVERIFY(blocks[4].enabled);
    }

    void toggle_data()
    {
        QTest::addColumn<QList<int>>("hidden");
        QTest::addColumn<int>("toggled");
        QTest::addColumn<int>("selected");

        // The hidden list describes the state after the toggle. Video 2 is missing from it, so it
        // has just been shown.
        QTest::newRow("shown again selects itself") << QList<int>{} << 2 << 2;
        QTest::newRow("hidden selects the next") << QList<int>{2} << 2 << 3;
        QTest::newRow("hidden last, nothing after") << QList<int>{5} << 5 << -1;
        // Only video 3 is still shown. It is selected although it lies before the toggled one,
        // whereas the row above, with several left, gives -1.
        QTest::newRow("one left") << QList<int>{0, 1, 2, 4, 5} << 4 << 3;
        QTest::newRow("none left") << QList<int>{0, 1, 2, 3, 4, 5} << 1 << -1;
    }
    void toggle()
    {
        QFETCH(QList<int>, hidden);
        QFETCH(int, toggled);
        QFETCH(int, selected);

        load_videos(6, hidden, 0);
        QCOMPARE(block_after_toggle(toggled), selected);
    }

    // A rebuild whose rule chose no video goes on with the current one, else the next one.
    void kept_after_rebuild_data()
    {
        QTest::addColumn<QList<int>>("hidden");
        QTest::addColumn<int>("current");
        QTest::addColumn<int>("kept");

        QTest::newRow("current still shown") << QList<int>{4, 5} << 2 << 2;
        QTest::newRow("current hidden: the next shown") << QList<int>{2, 3} << 2 << 4;
        // Here the choice wraps to the first shown video, 1, and not to the last entry of the
        // order, which is where a rebuild puts the current position in this case.
        QTest::newRow("nothing shown after it: the first") << QList<int>{0, 4, 5} << 4 << 1;
        QTest::newRow("none shown") << QList<int>{0, 1, 2, 3, 4, 5} << 3 << -1;
    }
    void kept_after_rebuild()
    {
        QFETCH(QList<int>, hidden);
        QFETCH(int, current);
        QFETCH(int, kept);

        load_videos(6, hidden, current);
        QCOMPARE(block_to_keep_after_rebuild(), kept);
    }

    void step_data()
    {
        QTest::addColumn<int>("videos");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("steps");
        QTest::addColumn<int>("to");

        QTest::newRow("next") << 12 << 3 << 1 << 4;
        QTest::newRow("previous") << 12 << 3 << -1 << 2;
        QTest::newRow("next at the end") << 12 << 11 << 1 << 11;
        QTest::newRow("previous at the start") << 12 << 0 << -1 << 0;
        // 5 + 10 would be 15, which is held at the last position, 11; stepping does not wrap
        // round.
        QTest::newRow("ten on, near the end") << 12 << 5 << 10 << 11;
        QTest::newRow("ten back, near the start") << 12 << 7 << -10 << 0;
        QTest::newRow("ten on") << 25 << 5 << 10 << 15;
        QTest::newRow("empty play order") << 0 << 0 << 1 << -1;
    }
    void step()
    {
        QFETCH(int, videos);
        QFETCH(int, from);
        QFETCH(int, steps);
        QFETCH(int, to);

        // Nothing is hidden, so positions and video numbers coincide in these rows.
        load_videos(videos, {}, 0);
        QCOMPARE(play_order_step(from, steps), to);
    }

    void lookup_outside_the_play_order_gives_no_block()
    {
        load_videos(3, {1}, 0);
        // With video 1 hidden the order is 0, 2. Position 1 therefore gives video 2, while
        // position 2 is already one past the end.
        QCOMPARE(play_order_at(1), 2);
        QCOMPARE(play_order_at(-1), -1);
        QCOMPARE(play_order_at(2), -1);
    }

    void start_skip_data()
    {
        QTest::addColumn<float>("skip");
        QTest::addColumn<float>("duration");
        QTest::addColumn<qint64>("ms");

        QTest::newRow("5 s into a minute") << 5.0f << 60.0f << qint64(5000);
        // A skip longer than the video is dropped altogether, so playback starts at 0 and not at
        // the 3 s end.
        QTest::newRow("longer than the video") << 5.0f << 3.0f << qint64(0);
        QTest::newRow("duration unknown") << 5.0f << -1.0f << qint64(0);
        QTest::newRow("no skip") << 0.0f << 60.0f << qint64(0);
        QTest::newRow("fraction") << 1.5f << 60.0f << qint64(1500);
        QTest::newRow("negative setting") << -2.0f << 60.0f << qint64(0);
    }
    void start_skip()
    {
        QFETCH(float, skip);
        QFETCH(float, duration);
        QFETCH(qint64, ms);
        QCOMPARE(start_skip_ms(skip, duration), ms);
    }

    void replay_target_data()
    {
        QTest::addColumn<qint64>("position");
        QTest::addColumn<float>("replay");
        QTest::addColumn<qint64>("target");

        // 2000 - 5000 would be negative, so the target is held at the start of the video.
        QTest::newRow("2 s in, 5 s back") << qint64(2000) << 5.0f << qint64(0);
        QTest::newRow("mid video") << qint64(30000) << 5.0f << qint64(25000);
        QTest::newRow("half a second") << qint64(1000) << 0.5f << qint64(500);
    }
    void replay_target()
    {
        QFETCH(qint64, position);
        QFETCH(float, replay);
        QFETCH(qint64, target);
        QCOMPARE(replay_target_ms(position, replay), target);
    }

    // Qt Test calls this slot once before the first test, wherever it is declared.
    void initTestCase() { nBlocks = 0; }
};

// Supplies a main without a GUI application, so no display is needed. The moc include below is
// required because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(PlayOrderTest)
#include "tst_play_order.moc"
