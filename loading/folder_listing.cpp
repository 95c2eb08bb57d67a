/*
 * Finds names whatever their letter case, and wildcard matches, in listings of whole folders. Both
 * lookups go through listing_of, which reuses a listing only while a FolderListingScope lives;
 * otherwise the folder is read again for each listing needed. Inside a scope, a file created after
 * its folder was listed is not found. The cache is a plain global without a lock.
 */
#include "folder_listing.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QRegExp>
#include <QSet>

#include <memory>

namespace {

struct Listing {
    QStringList names; // in name order
    QSet<QString> exact;
    QHash<QString, QString> folded; // case-folded name -> first name in name order
};

struct ListingCache {
    QHash<QString, std::shared_ptr<const Listing>> folders;
};

FolderListingScope *activeScope = nullptr;
// Set exactly while the outermost scope lives.
ListingCache *activeCache = nullptr;

std::shared_ptr<const Listing> list_folder(const QString &folderPath)
{
    auto listing = std::make_shared<Listing>();
    const QDir dir(folderPath);
    listing->names = dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                   QDir::Name);
    for (const QString &name : qAsConst(listing->names)) {
        listing->exact.insert(name);
        const QString key = name.toCaseFolded();
        if (!listing->folded.contains(key))
            listing->folded.insert(key, name);
    }
    return listing;
}

std::shared_ptr<const Listing> listing_of(const QString &folderPath)
{
    // Made absolute and cleaned, so that "/card/x/../F" and "/card/F" share one listing.
    const QString key = QDir::cleanPath(QDir(folderPath).absolutePath());
    if (!activeCache)
        return list_folder(key);
    auto found = activeCache->folders.constFind(key);
    if (found != activeCache->folders.constEnd())
        return found.value();
    auto listing = list_folder(key);
    activeCache->folders.insert(key, listing);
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

// Scopes must end in the reverse order of their creation: each one restores the scope it found,
// and the one that found none frees the cache.
FolderListingScope::~FolderListingScope()
{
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
    const QFileInfo info(path);
    const QString name = info.fileName();
    // A path ending in a slash has no file name and gives "".
    if (name.isEmpty())
        return QString();
    // Outside a load an exact name costs one query and needs no listing.
    if (!activeCache && info.exists())
        return path;
    const QString folderPath = info.absolutePath();
    auto listing = listing_of(folderPath);
    // The exact spelling goes first, since "a.mp4" and "A.MP4" can both exist on some file systems
    // and folded holds just one of them.
    if (listing->exact.contains(name))
        return QDir(folderPath).filePath(name);
    const QString actual = listing->folded.value(name.toCaseFolded());
    return actual.isEmpty() ? QString() : QDir(folderPath).filePath(actual);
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
