#pragma once
// An in-memory credential store for tests, installed with set_credential_backend().
// The test keeps a pointer to the installed object to look inside and to make it fail.

#include "credential_store.h"

#include <QMap>

class FakeCredentialBackend : public CredentialBackend
{
public:
    bool read(const QString &key, QString *value, QString *error) override;
    bool write(const QString &key, const QString &value) override;
    bool remove(const QString &key) override;

    QMap<QString, QString> entries;
    bool failing = false; // behaves as a store that cannot be reached
    int writeCount = 0;   // write and remove calls that reached the store
    int removeCount = 0;
};

// Installs a fresh fake store and returns it (owned by the credential module).
FakeCredentialBackend *install_fake_credential_backend();
