// The videos each door hands to a load: "--input=" values, the command line's choice of
// videos and folder with its messages, folder listings and drops.

#include "command_line.h"
#include "temp_tree.h"
#include "video_lists.h"

#include <QTextCodec>
#include <QtTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Opening in ReadWrite mode keeps the file's contents and gives setFileTime the open file it
// needs. The result is false if either step fails, so callers wrap it in QVERIFY.
bool set_modified(const QString &path, const QDateTime &when)
{
    QFile file(path);
    return file.open(QIODevice::ReadWrite) && file.setFileTime(when, QFileDevice::FileModificationTime);
}

// Reduces a listing to bare file names in the order given, so comparisons check order as well as
// content. The folder part is lost, which is why the tests compare the folder separately.
QStringList names(const QFileInfoList &list)
{
    QStringList out;
    for (const QFileInfo &f : list)
        out << f.fileName();
    return out;
}

} // namespace

// Data-driven tests: each slot ending in "_data" fills a table, and the slot of the same name
// without that ending runs once per row, reading the row with QFETCH. The column names must match
// the QFETCH names exactly.
class CommandLineTest : public QObject
{
    Q_OBJECT

private:
    // Shared by the tests and filled by initTestCase, which Qt Test runs before them. Tests that
    // need more files add them under folders of their own ("ext/...", "u"), so the listings of
    // "v", "w" and the cards stay as first made.
    TempTree tree;

private slots:
    void initTestCase()
    {
        // b.mp4 is the oldest; "A.MOV" sorts before "a.mp4" by name.
        QVERIFY(tree.make({"v/A.MOV", "v/b.mp4", "v/a.mp4", "v/c.MP4", "v/notes.txt", "v/clip.ts", "w/x.avi",
                           "w/y.mkv", "card/DCIM/100_NOML/n.MP4", "card2/DCIM/100MEDIA/m.mov",
                           "card2/DCIM/100_NOML/n.mp4", "plain/p.TS", "my videos/s.mp4",
                           "card3/dcim/100Media/k.MP4", "v/._a.mp4", "w/._x.avi", "named.mp4/inside.TS"}));
        // The times are a minute apart, so the order by date (b, A, a, c) differs from the order
        // by name (A, a, b, c) and a listing sorted by the wrong key is noticed.
        const QDateTime base(QDate(2020, 1, 1), QTime(12, 0));
        QVERIFY(set_modified(tree.path("v/b.mp4"), base));
        QVERIFY(set_modified(tree.path("v/A.MOV"), base.addSecs(60)));
        QVERIFY(set_modified(tree.path("v/a.mp4"), base.addSecs(120)));
        QVERIFY(set_modified(tree.path("v/c.MP4"), base.addSecs(180)));
    }

    void input_values_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QStringList>("values");
        // The only element stands in the program's place, so its "--input=" must yield nothing.
        QTest::newRow("program itself not examined") << QStringList{"--input=/x"} << QStringList{};
        QTest::newRow("two values") << QStringList{"prog", "--input=/v/a.mp4", "-x", "--input=/w"}
                                    << QStringList{"/v/a.mp4", "/w"};
        QTest::newRow("space kept") << QStringList{"prog", "--input=/my videos/a.mp4"}
                                    << QStringList{"/my videos/a.mp4"};
        // The value is /v/a".mp4 and is cut just before the bare quote, leaving /v/a.
        QTest::newRow("stops at quote") << QStringList{"prog", "--input=/v/a\".mp4"} << QStringList{"/v/a"};
        // After C++ unescaping the argument holds a backslash and a quote. The pair does not end
        // the value, and the backslash stays in the result.
        QTest::newRow("escaped quote kept") << QStringList{"prog", "--input=/v/a\\\"b"} << QStringList{"/v/a\\\"b"};
        QTest::newRow("trailing backslash dropped") << QStringList{"prog", "--input=/v/a\\"} << QStringList{"/v/a"};
        // The option is found inside the argument, not just at its start: the leading "x" is
        // skipped and /z is returned.
        QTest::newRow("anywhere in argument") << QStringList{"prog", "x--input=/z"} << QStringList{"/z"};
    }
    void input_values()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QStringList, values);
        QCOMPARE(command_line_inputs(arguments), values);
    }

    // Inputs (paths relative to the tree), the sort setting, the videos loaded, the folder
    // (relative) and what was printed (with "@" for the tree's root).
    void command_line_data()
    {
        QTest::addColumn<QStringList>("inputs");
        QTest::addColumn<bool>("dateSort");
        QTest::addColumn<QStringList>("videos");
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("printed");
        QTest::newRow("nothing") << QStringList{} << true << QStringList{} << ""
                                 << "";
        QTest::newRow("two videos by name")
            << QStringList{"v/a.mp4", "v/A.MOV"} << false << QStringList{"A.MOV", "a.mp4"} << "v"
            << "";
        // A.MOV is dated 12:01 and a.mp4 12:02, so sorting by date also reverses the order in
        // which they were given.
        QTest::newRow("two videos by date")
            << QStringList{"v/a.mp4", "v/A.MOV"} << true << QStringList{"A.MOV", "a.mp4"} << "v"
            << "";
        // Two messages are expected: one for the missing path, then the general one because no
        // video is left to load.
        QTest::newRow("missing video") << QStringList{"v/missing.mp4"} << true << QStringList{} << ""
                                       << "@/v/missing.mp4 does not exist!\nNo *.mov, *.mp4, or *.avi videos found!\n";
        // Naming a folder discards a.mp4, which was collected before it. From "w" just x.avi
        // remains, since y.mkv has another extension and ._x.avi is hidden.
        QTest::newRow("folder replaces earlier videos")
            << QStringList{"v/a.mp4", "w"} << true << QStringList{"x.avi"} << "w"
            << "";
        // Sorting by date is on, yet c.MP4 (12:03) stays ahead of b.mp4 (12:00): videos named
        // after a folder are appended as given. The folder reported is theirs, not the one listed
        // first.
        QTest::newRow("videos after a folder keep order")
            << QStringList{"w", "v/c.MP4", "v/b.mp4"} << true << QStringList{"x.avi", "c.MP4", "b.mp4"} << "v"
            << "";
        // clip.ts was never given a time: it is the newest.
        QTest::newRow("folder by date")
            << QStringList{"v"} << true << QStringList{"b.mp4", "A.MOV", "a.mp4", "c.MP4", "clip.ts"} << "v"
            << "";
        // The file exists, so there is no "does not exist" line; it is passed over for its name
        // and only the general message is printed.
        QTest::newRow("hidden video named") << QStringList{"v/._a.mp4"} << true << QStringList{} << ""
                                            << "No *.mov, *.mp4, or *.avi videos found!\n";
        // The path ends in .mp4 but is a directory, so it must be listed like any folder rather
        // than loaded as a video.
        QTest::newRow("folder named like a video")
            << QStringList{"named.mp4"} << true << QStringList{"inside.TS"} << "named.mp4"
            << "";
    }
    void command_line()
    {
        QFETCH(QStringList, inputs);
        QFETCH(bool, dateSort);
        QFETCH(QStringList, videos);
        QFETCH(QString, folder);
        QFETCH(QString, printed);
        // The first element fills the program's place, which is not examined for inputs, so the
        // real inputs must start at the second.
        QStringList arguments{"korvane"};
        for (const QString &in : inputs)
            arguments << "--input=" + tree.path(in);
        QString text;
        QTextStream out(&text);
        const VideoSelection got = videos_from_command_line(arguments, dateSort, out);
        QCOMPARE(names(got.videos), videos);
        // Rows that load nothing have an empty folder column, and for them the folder is left
        // unchecked.
        if (!folder.isEmpty())
            QCOMPARE(QDir::cleanPath(got.folder.absolutePath()), tree.path(folder));
        QCOMPARE(text, QString(printed).replace("@", tree.path()));
    }

    // Every door takes the same videos: a file named on the command line, a folder given
    // there, a dropped file, a dropped folder and the open-folder listing, whatever the
    // extension's letter case.
    void every_door_takes_every_extension_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("video");
        for (const char *name : {"c.mov", "c.MOV", "c.mp4", "c.Mp4", "c.avi", "c.AVI", "c.ts", "c.TS"})
            QTest::newRow(name) << QString(name) << true;
        // "m2ts" ends in "ts" and "tsx" begins with it: the whole extension has to match, not a
        // part of it.
        for (const char *name : {"c.mkv", "c.m2ts", "c.tsx", "c.txt"})
            QTest::newRow(name) << QString(name) << false;
    }
    void every_door_takes_every_extension()
    {
        QFETCH(QString, name);
        QFETCH(bool, video);
        // The row's tag is the file name, so "c.mov" gets the folder ext/c_mov. With one folder
        // per row, each folder listing sees a single file and can be compared with the same
        // expected list as the file itself.
        const QString folder = "ext/" + QString(QTest::currentDataTag()).replace('.', '_');
        QVERIFY(tree.make({folder + "/" + name}));
        const QString file = tree.path(folder + "/" + name);
        const QStringList expected = video ? QStringList{name} : QStringList{};
        // Collects the output of both command line calls below, which is why a rejected extension
        // is expected to print its message twice.
        QString text;
        QTextStream out(&text);
        QCOMPARE(names(videos_from_command_line({"korvane", "--input=" + file}, false, out).videos), expected);
        QCOMPARE(names(videos_from_command_line({"korvane", "--input=" + tree.path(folder)}, false, out).videos),
                 expected);
        QCOMPARE(names(videos_from_drop({file}, false).videos), expected);
        QCOMPARE(names(videos_from_drop({tree.path(folder)}, false).videos), expected);
        QCOMPARE(names(list_folder_videos(tree.dir(folder), videoFolderPatterns, false)), expected);
        QCOMPARE(has_video_extension(file), video);
        // The messages keep their texts.
        QCOMPARE(text, video ? QString() : QString("No *.mov, *.mp4, or *.avi videos found!\n").repeated(2));
    }

    // Dropped paths (relative), the videos loaded and their folder.
    void drops_data()
    {
        QTest::addColumn<QStringList>("paths");
        QTest::addColumn<QStringList>("videos");
        QTest::addColumn<QString>("folder");
        // The result is in name order, not in the order dropped: x.avi came first but c.MP4 leads.
        QTest::newRow("videos of two folders accumulate")
            << QStringList{"w/x.avi", "v/c.MP4"} << QStringList{"c.MP4", "x.avi"} << "v";
        QTest::newRow("folder after video replaces it")
            << QStringList{"v/a.mp4", "w"} << QStringList{"x.avi"} << "w";
        // The videos are found two levels down, in DCIM/100_NOML, and that inner folder is
        // reported instead of the card's root.
        QTest::newRow("card root without separator")
            << QStringList{"card"} << QStringList{"n.MP4"} << "card/DCIM/100_NOML";
        // This card has both camera folders. Just the video of 100MEDIA is loaded; the one in
        // 100_NOML is not added to it.
        QTest::newRow("card root with separator, 100MEDIA first")
            << QStringList{"card2/"} << QStringList{"m.mov"} << "card2/DCIM/100MEDIA";
        QTest::newRow("card folders in other letter case")
            << QStringList{"card3/"} << QStringList{"k.MP4"} << "card3/dcim/100Media";
        // The hidden file adds no video and does not move the folder from "w" to "v" either.
        QTest::newRow("hidden file dropped") << QStringList{"w/x.avi", "v/._a.mp4"} << QStringList{"x.avi"} << "w";
        QTest::newRow("plain folder with capital TS") << QStringList{"plain"} << QStringList{"p.TS"} << "plain";
        // With no video in the drop, the folder expected is the dropped path itself, not the
        // directory that holds it.
        QTest::newRow("picture only") << QStringList{"v/notes.txt"} << QStringList{} << "v/notes.txt";
        QTest::newRow("folder with a space") << QStringList{"my videos"} << QStringList{"s.mp4"} << "my videos";
    }
    void drops()
    {
        QFETCH(QStringList, paths);
        QFETCH(QStringList, videos);
        QFETCH(QString, folder);
        QStringList absolute;
        // A trailing separator is taken off before the path is built and then put back, so
        // "card2/" reaches the drop with its separator whatever tree.path() does with one.
        for (const QString &p : paths)
            absolute << (p.endsWith('/') ? tree.path(p.chopped(1)) + "/" : tree.path(p));
        const VideoSelection got = videos_from_drop(absolute, false);
        QCOMPARE(names(got.videos), videos);
        // cleanPath removes a trailing separator, so rows with and without one compare alike.
        QCOMPARE(QDir::cleanPath(got.folder.absolutePath()), tree.path(folder));
    }

    void folder_listing_ignores_case_and_other_kinds()
    {
        // "w" also holds y.mkv and the hidden ._x.avi, and neither may be listed.
        const QFileInfoList got = list_folder_videos(tree.dir("w"), videoFolderPatterns, true);
        QCOMPARE(names(got), QStringList{"x.avi"});
        QCOMPARE(names(list_folder_videos(tree.dir("plain"), videoFolderPatterns, false)), QStringList{"p.TS"});
    }

    // Names that are not UTF-8 (a card written by a camera or a system with another character
    // set) are passed over by the folder's listing: every door says how many and which.
    void names_that_are_not_text_are_counted()
    {
        // File names are taken as UTF-8, whatever the locale of the test run.
        QTextCodec *const codec = QTextCodec::codecForLocale();
        // Set before any name is encoded or listed, because Qt converts file names through this
        // codec. The previous one is kept and put back at the end, as the setting is global to the
        // process.
        QTextCodec::setCodecForLocale(QTextCodec::codecForName("UTF-8"));
        QVERIFY(tree.make({"u/good.mp4"}));
        // The names below are built as raw bytes and created with POSIX calls, because a QString
        // cannot carry an invalid byte through to the disk.
        const QByteArray folder = QFile::encodeName(tree.path("u")) + '/';
        QCOMPARE(::mkdir((folder + "sub\xff.mp4").constData(), 0700), 0); // a folder, not a video
        // Just the first two count as unreadable videos: the third has another extension and the
        // fourth is hidden by its leading dot.
        for (const char *raw : {"caf\xe9.MP4", "\xff\xfe.mov", "notes\xff.txt", ".\xff.mp4"}) {
            const int fd = ::open((folder + raw).constData(), O_CREAT | O_WRONLY, 0600);
            QVERIFY(fd >= 0);
            ::close(fd);
        }
        // fromUtf8 turns each invalid byte into one replacement character, so the second name
        // starts with two of them. This is the form in which the names are reported.
        const QStringList expected{QString::fromUtf8("caf\xe9.MP4"), QString::fromUtf8("\xff\xfe.mov")};

        QStringList undecodable;
        QCOMPARE(names(list_folder_videos(tree.dir("u"), videoFolderPatterns, false, &undecodable)),
                 QStringList{"good.mp4"});
        QCOMPARE(undecodable, expected);
        QCOMPARE(undecodable_folder_names(tree.dir("u"), videoFolderPatterns), expected);
        // The unreadable names come from "u" although a readable video was dropped before it.
        QCOMPARE(videos_from_drop({tree.path("v/a.mp4"), tree.path("u")}, false).undecodable, expected);
        // A later folder replaces the earlier one's unreadable names along with its videos: "w"
        // has none, so the list ends up empty.
        QCOMPARE(videos_from_drop({tree.path("u"), tree.path("w")}, false).undecodable, QStringList());
        QString text;
        QTextStream out(&text);
        QCOMPARE(videos_from_command_line({"korvane", "--input=" + tree.path("u")}, false, out).undecodable,
                 expected);
        QTextCodec::setCodecForLocale(codec);
    }

    // A folder or video named on the command line by bytes that are not UTF-8: Qt hands the
    // program the name with a replacement character for each such byte, and the name, not
    // the folder's contents, is what is wrong.
    void names_on_the_command_line_that_cannot_be_read_data()
    {
        QTest::addColumn<QByteArray>("folderBytes"); // made on disk, holding one video
        QTest::addColumn<QByteArray>("inputBytes");  // as given on the command line
        QTest::addColumn<QString>("printed");
        QTest::newRow("folder") << QByteArray("caf\xe9") << QByteArray("caf\xe9")
                                << "The name of the folder @/caf? cannot be read: it is not text in the "
                                   "system's character encoding.\nNo *.mov, *.mp4, or *.avi videos found!\n";
        // Here the folder's name is readable and just the file's is not, so the message must speak
        // of the video.
        QTest::newRow("video") << QByteArray("ok") << QByteArray("ok/\xff.mp4")
                               << "The name of the video @/ok/?.mp4 cannot be read: it is not text in the "
                                  "system's character encoding.\nNo *.mov, *.mp4, or *.avi videos found!\n";
    }
    void names_on_the_command_line_that_cannot_be_read()
    {
        QFETCH(QByteArray, folderBytes);
        QFETCH(QByteArray, inputBytes);
        QFETCH(QString, printed);
        // A tree of its own for each row keeps these badly named entries out of the shared one.
        TempTree root;
        const QByteArray base = QFile::encodeName(root.path()) + '/';
        QCOMPARE(::mkdir((base + folderBytes).constData(), 0700), 0);
        // Each folder gets a readable and an unreadable video, so an empty result cannot come from
        // an empty folder.
        for (const QByteArray &video : {QByteArray("/a.mp4"), QByteArray("/\xff.mp4")}) {
            const int fd = ::open((base + folderBytes + video).constData(), O_CREAT | O_WRONLY, 0600);
            QVERIFY(fd >= 0);
            ::close(fd);
        }
        QString text;
        QTextStream out(&text);
        // Decoding the bytes gives the string Qt would pass on. Encoded again, its replacement
        // characters yield other bytes than those on disk, so the path no longer leads to the
        // entry made above.
        const QString input = root.path() + '/' + QString::fromUtf8(inputBytes);
        const VideoSelection got = videos_from_command_line({"korvane", "--input=" + input}, false, out);
        QVERIFY(got.videos.isEmpty());
        QCOMPARE(text, QString(printed).replace("@", root.path()));
    }
};

// Runs the tests under a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(CommandLineTest)
#include "tst_command_line.moc"
