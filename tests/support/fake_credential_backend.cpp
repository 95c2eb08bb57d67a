/*
 * Serves reads, writes and removes from a map, with one failing switch that turns all three into
 * failures.
 */
#include "fake_credential_backend.h"

bool FakeCredentialBackend::read(const QString &key, QString *value, QString *error)
{
    value->clear();
    error->clear();
    if (failing) {
        *error = QStringLiteral("store not reachable");
        return false;
    }
    // A missing key also returns false, but with the error left empty, which sets it apart from an
    // unreachable store.
    if (!entries.contains(key))
        return false;
    *value = entries.value(key);
    return true;
}

bool FakeCredentialBackend::write(const QString &key, const QString &value)
{
    // Counted before the failing test, so refused calls count too.
    ++writeCount;
    if (failing)
        return false;
    entries.insert(key, value);
    return true;
}

bool FakeCredentialBackend::remove(const QString &key)
{
    ++removeCount;
    if (failing)
        return false;
    entries.remove(key);
    return true;
}

FakeCredentialBackend *install_fake_credential_backend()
{
    auto backend = std::make_unique<FakeCredentialBackend>();
    FakeCredentialBackend *raw = backend.get();
    set_credential_backend(std::move(backend));
    return raw;
}
