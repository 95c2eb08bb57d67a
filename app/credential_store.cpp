#include "credential_store.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QHash>
#include <QTimer>
#include <qt5keychain/keychain.h>

const char *const kCredentialService = "Korvane";
const char *const kProxyPasswordEntry = "proxyPassword";

namespace {

struct JobOutcome {
    bool finished = false;
    QKeychain::Error error = QKeychain::OtherError;
    QString errorText;
    QString text;
};

// Runs a keychain job to its end or until the time-out. A job that never answers (a
// keyring daemon that hangs) is left to delete itself should it ever finish; nothing of
// this function is touched by it afterwards, the connection dies with the loop.
JobOutcome run_job(QKeychain::Job *job, int timeoutMs)
{
    JobOutcome outcome;
    job->setInsecureFallback(false);
    job->setAutoDelete(true);
    if (!QCoreApplication::instance()) {
        outcome.errorText = QStringLiteral("no application object");
        delete job;
        return outcome;
    }
    QEventLoop loop;
    QObject::connect(job, &QKeychain::Job::finished, &loop, [&](QKeychain::Job *done) {
        outcome.finished = true;
        outcome.error = done->error();
        outcome.errorText = done->errorString();
        if (auto *reader = qobject_cast<QKeychain::ReadPasswordJob *>(done))
            outcome.text = reader->textData();
        loop.quit();
    });
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    job->start();
    if (!outcome.finished)
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    if (!outcome.finished)
        outcome.errorText = QStringLiteral("the credential store did not answer in time");
    return outcome;
}

std::unique_ptr<CredentialBackend> &installed_backend()
{
    static std::unique_ptr<CredentialBackend> backend;
    return backend;
}

// What this run last read from or wrote to the store, per entry, so that saving unchanged
// preferences does not touch the keyring each time.
QHash<QString, QString> knownSecrets;

// The value the store last refused per entry in this run. Every preference change saves the
// settings, and each keyring call may stall for seconds or pop an unlock prompt: the same
// value is not offered again, a changed one is.
QHash<QString, QString> refusedSecrets;

// A store that cannot be read on a machine without a secret service is no news at every
// start: it is said once per run, at debug level.
bool unreadableStoreMentioned = false;

} // namespace

KeychainCredentialBackend::KeychainCredentialBackend(const QString &service, int timeoutMs)
    : service_(service), timeoutMs_(timeoutMs)
{ }

bool KeychainCredentialBackend::read(const QString &key, QString *value, QString *error)
{
    auto *job = new QKeychain::ReadPasswordJob(service_);
    job->setKey(key);
    const JobOutcome outcome = run_job(job, timeoutMs_);
    value->clear();
    error->clear();
    if (outcome.finished && outcome.error == QKeychain::NoError) {
        *value = outcome.text;
        return true;
    }
    if (!(outcome.finished && outcome.error == QKeychain::EntryNotFound))
        *error = outcome.errorText.isEmpty() ? QStringLiteral("unknown error") : outcome.errorText;
    return false;
}

bool KeychainCredentialBackend::write(const QString &key, const QString &value)
{
    auto *job = new QKeychain::WritePasswordJob(service_);
    job->setKey(key);
    job->setTextData(value);
    const JobOutcome outcome = run_job(job, timeoutMs_);
    if (outcome.finished && outcome.error == QKeychain::NoError)
        return true;
    qWarning("Could not store a credential: %s", qPrintable(outcome.errorText));
    return false;
}

bool KeychainCredentialBackend::remove(const QString &key)
{
    auto *job = new QKeychain::DeletePasswordJob(service_);
    job->setKey(key);
    const JobOutcome outcome = run_job(job, timeoutMs_);
    return outcome.finished && (outcome.error == QKeychain::NoError || outcome.error == QKeychain::EntryNotFound);
}

CredentialBackend &credential_backend()
{
    auto &backend = installed_backend();
    if (!backend)
        backend = std::make_unique<KeychainCredentialBackend>(QString::fromLatin1(kCredentialService));
    return *backend;
}

void set_credential_backend(std::unique_ptr<CredentialBackend> backend)
{
    installed_backend() = std::move(backend);
    knownSecrets.clear();
    refusedSecrets.clear();
    unreadableStoreMentioned = false;
}

QString read_secret(const QString &entry, bool reportUnreadable)
{
    const auto known = knownSecrets.constFind(entry);
    if (known != knownSecrets.constEnd())
        return known.value();
    QString value;
    QString error;
    if (!credential_backend().read(entry, &value, &error)) {
        value.clear();
        // The entry's name, never its value, may appear in the log.
        if (!error.isEmpty() && reportUnreadable) {
            qWarning("Could not read %s from the credential store: %s", qPrintable(entry), qPrintable(error));
        } else if (!error.isEmpty() && !unreadableStoreMentioned) {
            unreadableStoreMentioned = true;
            qDebug("Could not read %s from the credential store: %s", qPrintable(entry), qPrintable(error));
        }
    }
    // An unreadable store counts as holding nothing: saving an empty value then needs no
    // keyring call, a value typed later is written.
    knownSecrets.insert(entry, value);
    return value;
}

bool store_secret(const QString &entry, const QString &value)
{
    const auto known = knownSecrets.constFind(entry);
    if (known != knownSecrets.constEnd() && known.value() == value)
        return true;
    const auto refused = refusedSecrets.constFind(entry);
    if (refused != refusedSecrets.constEnd() && refused.value() == value)
        return false;
    const bool ok = value.isEmpty() ? credential_backend().remove(entry) : credential_backend().write(entry, value);
    if (ok) {
        knownSecrets.insert(entry, value);
        refusedSecrets.remove(entry);
    } else {
        refusedSecrets.insert(entry, value);
    }
    return ok;
}

bool forget_secret(const QString &entry)
{
    refusedSecrets.remove(entry);
    const bool ok = credential_backend().remove(entry);
    if (ok)
        knownSecrets.insert(entry, QString());
    else
        knownSecrets.remove(entry);
    return ok;
}

QString read_proxy_password(bool reportUnreadable)
{
    // Read afresh each time the configuration is read: another program may have changed it.
    knownSecrets.remove(QString::fromLatin1(kProxyPasswordEntry));
    return read_secret(QString::fromLatin1(kProxyPasswordEntry), reportUnreadable);
}

bool store_proxy_password(const QString &password)
{
    return store_secret(QString::fromLatin1(kProxyPasswordEntry), password);
}

bool forget_proxy_password()
{
    return forget_secret(QString::fromLatin1(kProxyPasswordEntry));
}
