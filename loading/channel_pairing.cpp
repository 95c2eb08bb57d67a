/*
 * Fills the shared blocks table from the chosen videos and looks for a rear video for each front.
 * Fronts are stored first, in list order, so that block 0 can decide whether the file-name rules
 * run at all. A second pass then applies the rule picked by the load folder's path. Both passes
 * write movieFile2: a hit by folder replaces a hit by name, while a miss leaves the earlier result
 * standing.
 */
#include "channel_pairing.h"

#include "folder_listing.h"
#include "load_guard.h"
#include "rear_channel_finders.h"
#include "shared_tables.h"
#include "video_lists.h"

#include <QRegularExpression>

#include <vector>

namespace {

using RearFinder = bool (*)(const QString &, const QString &, QString *);

// One name rule: a pattern fitted to the whole front name, and either a finder or the
// layout of the rear name ("{1}" is capture group 1; everything else is copied).
struct NameRule {
    QRegularExpression pattern;
    // When null, and cam2Listing is off, the rear name is built from layout instead.
    RearFinder finder = nullptr;
    QString layout;
    bool cam2Listing = false; // "_CAM1_" fronts: the rear is the one "_CAM2_" file in the folder
};

// anchoredPattern ties the match to the very end of the name; "$" alone would also accept a line
// break after the extension.
NameRule built(const char *pattern, const char *layout)
{
    NameRule rule;
    rule.pattern = QRegularExpression(QRegularExpression::anchoredPattern(QString::fromLatin1(pattern)));
    rule.layout = QString::fromLatin1(layout);
    return rule;
}

NameRule found_by(const char *pattern, RearFinder finder)
{
    NameRule rule;
    rule.pattern = QRegularExpression(QRegularExpression::anchoredPattern(QString::fromLatin1(pattern)));
    rule.finder = finder;
    return rule;
}

// In the order they are tried; the first pattern that fits decides.
const std::vector<NameRule> &name_rules()
{
    // Built on the first call and kept, so the patterns are not set up again for each front.
    static const std::vector<NameRule> rules = [] {
        NameRule cam1 = built(R"(^(\d{8}-\d{4})_CAM1_\d*\.MP4$)", "");
        cam1.cam2Listing = true;
        // Order matters where patterns overlap: "20240131_081500_PF.MP4" fits both the (N|P|E)F
        // layout and the later suffix finder. The layout comes first, so its groups
        // "20240131_081500_", "P" and "MP4" give "20240131_081500_PR.MP4" and the finder is not
        // asked.
        return std::vector<NameRule>{
            cam1,
            built(R"(^(\d{8}_\d{6}_)(N|P|E)F.(MP4|mp4)$)", "{1}{2}R.{3}"),
            built(R"(^(\d{6}_\d{6}_\d{3}_)F.(MP4|TS)$)", "{1}R.{2}"),
            built(R"(^(FILE\d{6}-\d{6})F.(MP4|TS)$)", "{1}R.{2}"),
            found_by(R"(^(\d\d\d\d_\d\d\d\d_)(\d\d\d\d\d\d)_(\d+)(A|F|PF)\.(MP4|MOV|mp4)$)",
                     find_rear_video_y4_md_hms_seq),
            found_by(R"(^\d{8}_\d{6}_?(A|FK?|PF|FP|FG|M|EVT_F|REC_F|PAKG_F|MAN_F)\.(MP4|MOV|TS)$)",
                     find_rear_video_ymd_hms_suffix),
            found_by(R"(^\d{4}_\d{4}_\d{6}_FK?\.(mp4|MP4|TS|ts)$)", find_rear_video_y4_md_hms_fk),
            found_by(R"(^\d{8}_\d{6}_\d+(P?F|A)\.MP4$)", find_rear_video_ymd_hms_seq),
            found_by(R"(^\d{14}_\d+_?(A|F|PF)\.(MP4|MOV|TS|mp4|mov|ts)$)", find_rear_video_ymdhms_seq),
            found_by(R"(^(\d\d\d\d_\d\d\d\d_\d\d\d\d\d\d_)(FR|PF)\.MP4$)", find_rear_video_y4_md_hms_fr),
            found_by(R"(^\d{4}_\d{4}_\d{6}(A|F|PF)\.(MP4|MOV|mp4)$)", find_rear_video_y4_md_hms_f),
            built(R"(^(M\d+)A\.MOV$)", "{1}B.MOV"),
            found_by(R"(^\d{8}_\d{6}_\d{6}_FK?\.(mp4|MP4|TS|ts)$)", find_rear_video_ymd_hms_seq6),
            built(R"(^(REC|GSR|KEY)(_\d{6}-\d{6})F\.MOV$)", "{1}{2}R.MOV"),
            built(R"(^(REC|MOT|EVT|PAK)(_\d{8}_\d{6})_F\.MP4$)", "{1}{2}_R.MP4"),
            built(R"(^(REC|GSR|KEY)(_\d{6}-\d{6}-\d{6})F\.MOV$)", "{1}{2}R.MOV"),
            found_by(R"(^(\d{2})(\d{2})(\d{2})_(\d{2})(\d{2})(\d{2})_(\d{3})_(F\w)\.(MP4|MOV|mp4)$)",
                     find_rear_video_yy_hms_seq3),
            built(R"(^(REC|MOT|EVT|MAN|PAK)(_\d{4}_\d{2}_\d{2}_\d{2}_\d{2}_\d{2}_)F\.MP4$)", "{1}{2}R.MP4"),
            found_by(R"(^(\d{4})_(\d{2})_(\d{2})_(\d{2})(\d{2})(\d{2})_\w_A\.MP4$)", find_rear_video_y_m_d_hms_a),
            found_by(R"(^(\d{8})_(\d{6})_(\d{4})_(\w)_A\.MP4$)", find_rear_video_ymd_hms_seq4_a),
            found_by(R"((^\d{6}_\d{6}_\d{6})A\.MP4$)", find_rear_video_yy_hms_seq6_a),
        };
    }();
    return rules;
}

// Only the layout is scanned, so braces in the front name are copied as they are.
QString fill_layout(const QString &layout, const QRegularExpressionMatch &m)
{
    QString out;
    for (int i = 0; i < layout.size(); ++i) {
        // A placeholder is exactly one digit between braces, and the bound on i + 2 keeps a brace
        // near the end of the layout from reading past it.
        if (layout.at(i) == QLatin1Char('{') && i + 2 < layout.size() && layout.at(i + 2) == QLatin1Char('}')
            && layout.at(i + 1).isDigit()) {
            out += m.captured(layout.at(i + 1).digitValue());
            // Skips the digit and the closing brace together with the loop's own step: for
            // "{1}B.MOV" the scan goes on at "B".
            i += 2;
        } else {
            out += layout.at(i);
        }
    }
    return out;
}

// The four characters after "_CAM2_" may differ from the front's: "20240131-0815_CAM1_0001.MP4"
// accepts "20240131-0815_CAM2_0007.MP4". With two or more matches nothing tells which one belongs
// to the front, so none is taken.
QString cam2_rear(const QString &folderPath, const QRegularExpressionMatch &m)
{
    const QStringList entries = matching_entries(folderPath, {m.captured(1) + QStringLiteral("_CAM2_????.MP4")});
    return entries.size() == 1 ? folderPath + QLatin1Char('/') + entries.first() : QString();
}

// Takes the name by value because replace() changes it in place. Every occurrence is replaced, and
// a name without the text comes back unchanged, so the folder rules then look for a rear with the
// front's own name.
QString replaced(QString name, const QString &from, const QString &to)
{
    return name.replace(from, to, Qt::CaseInsensitive);
}

} // namespace

bool is_rear_video_name(const QString &fileName)
{
    // "[^F]R" keeps "FR.MP4" names among the fronts, while "NR.MP4" counts as a rear. The pattern
    // is tied only to the end of the name, so what stands before the channel letters is free.
    static const QRegularExpression rear(
        QStringLiteral(R"((CAM2_\d{4}|[^F]R|RE|RG|RH|RK|RL|RP|PR|PI|B|S|[^H]I|C)\.(mp4|MP4|ts|TS|mov|MOV)\z)"));
    return rear.match(fileName).hasMatch();
}

bool is_dual_channel_name(const QString &fileName)
{
    // Compared with letter case and anywhere in the name, which is why lower-case spellings have
    // entries of their own. A match merely lets the name rules run; a front that fits none of
    // their patterns still gets no rear from them.
    static const char *const markers[] = {"_CAM1_", "A.MOV", "A.MP4",  "F.MOV",  "F.MP4",  "F.TS",  "FG.TS",
                                          "FP.TS",  "A.TS",  "FR.MP4", "FP.MP4", "FG.MP4", "M.MOV", "R.MOV",
                                          "FH.MP4", "A.mp4", "F.mp4",  "FK.mp4", "FK.TS",  "PF.MOV"};
    for (const char *marker : markers)
        if (fileName.contains(QLatin1String(marker)))
            return true;
    return false;
}

QString rear_by_name_rules(const QString &folderPath, const QString &frontName)
{
    for (const NameRule &rule : name_rules()) {
        const QRegularExpressionMatch m = rule.pattern.match(frontName);
        if (!m.hasMatch())
            continue;
        // Tested before the other two kinds because this rule has neither finder nor layout;
        // further down it would end in a lookup of an empty name, which finds nothing.
        if (rule.cam2Listing)
            return cam2_rear(folderPath, m);
        if (rule.finder) {
            QString output;
            // Returns even when the finder fails, so a later pattern that also fits is not tried.
            return rule.finder(folderPath, frontName, &output) ? output : QString();
        }
        return existing_path_any_case(folderPath + QLatin1Char('/') + fill_layout(rule.layout, m));
    }
    return QString();
}

FolderRule folder_rule_for(const QDir &loadFolder)
{
    const QString p = QDir::fromNativeSeparators(loadFolder.absolutePath());
    FolderRule rule;
    // The first ending that fits wins, since a kind already set blocks the later calls. Each tail
    // starts with a slash and so matches a whole folder name: "/F" does not fit ".../CLIF". For
    // "/card/Movie_Front" the 12 characters of the tail are cut off, and "/card" becomes
    // "/card/Movie_Rear".
    auto ending = [&](const char *tail, const char *rearTail, FolderRule::Kind kind) {
        const QString t = QString::fromLatin1(tail);
        if (rule.kind != FolderRule::None || !p.endsWith(t))
            return;
        rule.kind = kind;
        rule.rearFolder = p.left(p.size() - t.size()) + QString::fromLatin1(rearTail);
    };
    // The slash asks for a folder below: "/card/HD2_F/100" gives "/card/HD2_R/100". The early
    // return keeps this rule ahead of the endings, so "/card/HD2_F/F" is Hd2 and not F.
    if (p.contains(QStringLiteral("HD2_F/"))) {
        rule.kind = FolderRule::Hd2;
        rule.rearFolder = existing_folder_any_case(
            QString(p).replace(QStringLiteral("HD2_F"), QStringLiteral("HD2_R")));
        return rule;
    }
    ending("/Movie_Front", "/Movie_Rear", FolderRule::Movie);
    ending("/Video_A_Front", "/Video_C_Rear", FolderRule::VideoProtect);
    ending("/Protect_A_Front", "/Protect_C_Rear", FolderRule::VideoProtect);
    ending("/F", "/R", FolderRule::F);
    ending("/FRONT", "/REAR", FolderRule::Front);
    // The rear folder is found whatever its letter case ("movie_rear", "Rear").
    if (rule.kind != FolderRule::None)
        rule.rearFolder = existing_folder_any_case(rule.rearFolder);
    return rule;
}

QString rear_by_folder_rule(const FolderRule &rule, const QString &frontName)
{
    // A rule can be chosen although its rear folder is missing. Without this test base would be
    // "/" and the lookup would go to the root of the file system.
    if (rule.rearFolder.isEmpty())
        return QString();
    const QString base = rule.rearFolder + QLatin1Char('/');
    auto found = [&](const QString &name) { return existing_path_any_case(base + name); };
    switch (rule.kind) {
    case FolderRule::None: return QString();
    case FolderRule::Hd2: return found(frontName);
    case FolderRule::Movie: return found(replaced(frontName, QStringLiteral("FR.MP4"), QStringLiteral("RE.MP4")));
    case FolderRule::VideoProtect:
        return found(replaced(frontName, QStringLiteral("_A.MP4"), QStringLiteral("_C.MP4")));
    // For "0001F.MOV" the first replacement changes nothing, so the front's own name is looked up
    // in the rear folder; if that fails, "0001R.mov" is tried, which also finds "0001R.MOV".
    case FolderRule::F: {
        const QString first = replaced(frontName, QStringLiteral("F.mp4"), QStringLiteral("R.mp4"));
        const QString path = found(first);
        return path.isEmpty() ? found(replaced(first, QStringLiteral("F.mov"), QStringLiteral("R.mov"))) : path;
    }
    case FolderRule::Front: {
        // All three are tried; the last one that exists stands.
        QString last;
        // For "0001A.MP4" the MP4 pass looks for "0001B.MP4"; the MOV and TS passes leave the name
        // as it is and look for "0001A.MP4".
        for (const char *ext : {"MOV", "MP4", "TS"}) {
            const QString e = QString::fromLatin1(ext);
            const QString path = found(replaced(frontName, QStringLiteral("A.") + e, QStringLiteral("B.") + e));
            if (!path.isEmpty())
                last = path;
        }
        return last;
    }
    }
    return QString();
}

namespace {

// Shared by pair_channels and fronts_beyond_limit, so the number reported as left out agrees with
// what pairing skips.
bool is_front_video(const QFileInfo &file)
{
    return !is_hidden_name(file.fileName()) && !is_rear_video_name(file.fileName());
}

} // namespace

int fronts_beyond_limit(const QFileInfoList &files)
{
    int fronts = 0;
    for (const QFileInfo &file : files)
        if (is_front_video(file))
            ++fronts;
    // Fewer fronts than blocks would give a negative difference; qMax turns it into 0.
    return qMax(0, fronts - int(kMaxBlocks));
}

int pair_channels(const QFileInfoList &files, const QDir &loadFolder)
{
    int n = 0;
    for (const QFileInfo &file : files) {
        // Checked before the write below, which would otherwise run past the end of blocks.
        if (n >= kMaxBlocks)
            break;
        if (is_front_video(file))
            blocks[n++].movieFile = file;
    }
    if (n == 0)
        return 0;
    // Block 0 speaks for the whole load: without a marker in its name, the name rules are skipped
    // for the other fronts too. The return above makes sure that block 0 was filled.
    if (is_dual_channel_name(blocks[0].movieFile.fileName())) {
        for (int i = 0; i < n; ++i) {
            const QFileInfo &front = blocks[i].movieFile;
            // Searches the front's own folder, which need not be loadFolder when the list spans
            // several folders.
            const QString rear = rear_by_name_rules(front.absolutePath(), front.fileName());
            if (!rear.isEmpty())
                blocks[i].movieFile2 = QFileInfo(rear);
            keep_load_responsive();
        }
    }
    const FolderRule rule = folder_rule_for(loadFolder);
    if (rule.kind != FolderRule::None) {
        for (int i = 0; i < n; ++i) {
            const QString rear = rear_by_folder_rule(rule, blocks[i].movieFile.fileName());
            if (!rear.isEmpty())
                blocks[i].movieFile2 = QFileInfo(rear);
            keep_load_responsive();
        }
    }
    return n;
}
