#pragma once
// Secrets (the proxy password) live in the platform's credential store, never in the
// settings file. The backend is replaceable so that tests run without a keyring.

#include <QString>
#include <memory>

class CredentialBackend
{
public:
    virtual ~CredentialBackend() = default;
    // True when the entry was read into *value. False with an empty *error when there is
    // no such entry, false with a message in *error when the store could not be read.
    virtual bool read(const QString &key, QString *value, QString *error) = 0;
    virtual bool write(const QString &key, const QString &value) = 0;
    // True when the entry is gone afterwards (also when there was none).
    virtual bool remove(const QString &key) = 0;
};

// The platform keyring through QtKeychain, without the clear-text fallback. Each call
// waits for its job in a local event loop for at most timeoutMs.
class KeychainCredentialBackend : public CredentialBackend
{
public:
    explicit KeychainCredentialBackend(const QString &service, int timeoutMs = 3000);
    bool read(const QString &key, QString *value, QString *error) override;
    bool write(const QString &key, const QString &value) override;
    bool remove(const QString &key) override;

private:
    QString service_;
    int timeoutMs_;
};

extern const char *const kCredentialService;  // "Korvane"
extern const char *const kProxyPasswordEntry; // "proxyPassword"

// The backend in use: the keyring unless a test installed another one.
CredentialBackend &credential_backend();
// Installs a backend (nullptr: back to the keyring) and forgets what was last read/written.
void set_credential_backend(std::unique_ptr<CredentialBackend> backend);

// A secret of the program (proxy password, service keys) by its entry name; empty when there
// is none or the store cannot be read. Read from the store once per run, then remembered. An
// unreadable store (a desktop without a secret service) is a warning in the log (the entry's
// name only) when reportUnreadable is set, that is when a secret is known to have been stored;
// otherwise it is said once per run at debug level.
QString read_secret(const QString &entry, bool reportUnreadable = false);
// Stores a secret (an empty one removes the entry), skipping the store when it already holds
// this value as far as this run knows, and when it refused this very value before in this
// run. Returns false when the store refused it (now or before).
bool store_secret(const QString &entry, const QString &value);
// Removes the entry whatever this run knows of it; false when the store refused.
bool forget_secret(const QString &entry);

// The stored proxy password, read afresh from the store; empty when there is none or the
// store cannot be read. A machine without a keyring, on which no password was ever stored,
// has nothing to report: reportUnreadable is then off.
QString read_proxy_password(bool reportUnreadable = true);
// Stores the password (an empty one removes the entry), skipping the store when it already
// holds this value as far as this run knows, and when it refused this very value before in
// this run. Returns false when the store refused it (now or before).
bool store_proxy_password(const QString &password);
// Removes the stored password whatever this run knows of it; false when the store refused.
bool forget_proxy_password();
