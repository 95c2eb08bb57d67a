/*
 * Finds file system entries by name with letter case ignored, from listings that hold a folder's
 * names both as spelt and case-folded. A lookup gets the folder's listing from listing_of, tries
 * the exact name and then the folded one. Listings are kept while a scope is alive, and a kept
 * listing does not see entries added or removed after it was made. The scope and cache pointers
 * are globals without a lock, so scopes and lookups belong on one thread.
 */
#include "folder_listing.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QRegExp>
#include <QSet>

#include <algorithm>
#include <memory>

namespace {

struct Listing {
    QStringList names; // in name order
    QSet<QString> exact;
    QHash<QString, QString> folded; // case-folded name -> first name in name order
    QStringList foldedSorted;       // the case-folded names, sorted
};

struct ListingCache {
    QHash<QString, std::shared_ptr<const Listing>> folders;
    // The rear finders ask hundreds of names in one folder in a row: the folder as the
    // caller wrote it last, and its listing.
    QString lastAsked;
    std::shared_ptr<const Listing> lastListing;
};

FolderListingScope *activeScope = nullptr;
// Non-null exactly while activeScope is; the outermost scope creates and deletes it.
ListingCache *activeCache = nullptr;

std::shared_ptr<const Listing> list_folder(const QString &folderPath)
{
    auto listing = std::make_shared<Listing>();
    const QDir dir(folderPath);
    // Without QDir::System: a dangling link is no file.
    listing->names = dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString &name : qAsConst(listing->names)) {
        listing->exact.insert(name);
        const QString key = name.toCaseFolded();
        // Of names that differ only in case the first one stays: with "A.mp4" and "a.mp4" in the
        // folder, the key "a.mp4" leads to "A.mp4".
        if (!listing->folded.contains(key))
            listing->folded.insert(key, name);
        listing->foldedSorted.append(key);
    }
    // Folding can upset the name order ("B", "a" becomes "b", "a"), and
    // folded_names_beginning_with needs sorted keys for its binary search.
    std::sort(listing->foldedSorted.begin(), listing->foldedSorted.end());
    return listing;
}

std::shared_ptr<const Listing> listing_of(const QString &folderPath)
{
    if (activeCache && activeCache->lastListing && folderPath == activeCache->lastAsked)
        return activeCache->lastListing;
    // Relative and roundabout spellings of a folder come down to one key, so they share one
    // listing.
    const QString key = QDir::cleanPath(QDir(folderPath).absolutePath());
    if (!activeCache)
        return list_folder(key);
    auto found = activeCache->folders.constFind(key);
    std::shared_ptr<const Listing> listing;
    if (found != activeCache->folders.constEnd()) {
        listing = found.value();
    } else {
        listing = list_folder(key);
        activeCache->folders.insert(key, listing);
    }
    activeCache->lastAsked = folderPath;
    activeCache->lastListing = listing;
    return listing;
}

} // namespace

FolderListingScope::FolderListingScope() : outer_(activeScope)
{
    // A nested scope shares the outer one's listings.
    if (!activeScope)
        activeCache = new ListingCache;
    activeScope = this;
}

FolderListingScope::~FolderListingScope()
{
    // Scopes must end in the reverse order of their making, or activeScope would point to one
    // already gone.
    activeScope = outer_;
    if (!activeScope) {
        delete activeCache;
        activeCache = nullptr;
    }
}

QString existing_path_any_case(const QString &path)
{
    if (path.isEmpty())
        return QString();
    // Outside a load an exact name costs one query and needs no listing.
    if (!activeCache && QFileInfo::exists(path))
        return path;
    // Only the last component is matched in any case; the folder part is used as written. "/x" has
    // its slash at 0 and is looked up in "/", a bare "x" gives -1 and is looked up in ".".
    const int slash = path.lastIndexOf(QLatin1Char('/'));
    const QString name = path.mid(slash + 1);
    // Listings leave out "." and "..", and a path ending in a slash has no name to look up, so the
    // file system is asked instead.
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return QFileInfo::exists(path) ? path : QString();
    const QString folderPath = slash > 0    ? path.left(slash)
                               : slash == 0 ? QStringLiteral("/")
                                            : QStringLiteral(".");
    auto listing = listing_of(folderPath);
    if (listing->exact.contains(name))
        return path;
    const QString actual = listing->folded.value(name.toCaseFolded());
    // The folder part keeps the caller's spelling: "/v/FILE.MP4" with "file.mp4" on disk gives
    // "/v/" + "file.mp4".
    return actual.isEmpty() ? QString() : path.left(slash + 1) + actual;
}

QString existing_name_any_case(const QString &folderPath, const QString &name)
{
    if (!activeCache) {
        const QString path = existing_path_any_case(folderPath + QLatin1Char('/') + name);
        return path.isEmpty() ? QString() : path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
    }
    if (name.isEmpty() || name.contains(QLatin1Char('/')) || name == QLatin1String(".")
        || name == QLatin1String(".."))
        return QString();
    auto listing = listing_of(folderPath);
    if (listing->exact.contains(name))
        return name;
    return listing->folded.value(name.toCaseFolded());
}

QStringList folded_names_beginning_with(const QString &folderPath, const QString &prefix)
{
    auto listing = listing_of(folderPath);
    const QString key = prefix.toCaseFolded();
    QStringList names;
    // Names sharing a beginning stand together in sorted order, so the walk starts at the first
    // and stops at the first that differs. An empty prefix gives the whole list.
    for (auto at = std::lower_bound(listing->foldedSorted.cbegin(), listing->foldedSorted.cend(), key);
         at != listing->foldedSorted.cend() && at->startsWith(key); ++at)
        names << *at;
    return names;
}

QString existing_folder_any_case(const QString &path)
{
    if (path.isEmpty())
        return QString();
    const QString clean = QDir::cleanPath(QDir(path).absolutePath());
    // The usual case costs one query: only the components not spelt as on disk are listed.
    if (QFileInfo(clean).isDir())
        return clean;
    const int slash = clean.lastIndexOf(QLatin1Char('/'));
    if (slash < 0)
        return QString();
    // Climbs until an ancestor exists as spelt, then corrects one component per level on the way
    // back down.
    const QString parent = slash == 0 ? QStringLiteral("/") : existing_folder_any_case(clean.left(slash));
    if (parent.isEmpty())
        return QString();
    // The root is replaced by an empty string so that the joined path does not begin with two
    // slashes.
    const QString found = existing_path_any_case((parent == QLatin1String("/") ? QString() : parent)
                                                 + QLatin1Char('/') + clean.mid(slash + 1));
    return !found.isEmpty() && QFileInfo(found).isDir() ? found : QString();
}

QStringList matching_entries(const QString &folderPath, const QStringList &patterns)
{
    QVector<QRegExp> wildcards;
    for (const QString &pattern : patterns)
        wildcards.append(QRegExp(pattern, Qt::CaseInsensitive, QRegExp::Wildcard));
    QStringList matches;
    auto listing = listing_of(folderPath);
    for (const QString &name : listing->names) {
        for (const QRegExp &re : qAsConst(wildcards)) {
            if (re.exactMatch(name)) {
                matches << name;
                // A name that fits several patterns is listed once.
                break;
            }
        }
    }
    return matches;
}

QString existing_file_in(const QDir &folder, const QString &name)
{
    // With a slash the name could lead out of the folder, and absoluteFilePath would return an
    // absolute one unchanged.
    if (name.isEmpty() || name.contains(QLatin1Char('/')))
        return QString();
    const QString path = existing_path_any_case(folder.absoluteFilePath(name));
    return !path.isEmpty() && QFileInfo(path).isFile() ? path : QString();
}
