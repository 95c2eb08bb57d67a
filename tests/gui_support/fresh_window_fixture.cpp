/*
 * Builds a main window over fresh settings and a default configuration, and takes it down again
 * for the next test function.
 */
#include "fresh_window_fixture.h"

#include "configuration.h"
#include "fake_credential_backend.h"
#include "geotags.h"
#include "shared_tables.h"
#include "window_pointers.h"

FakeCredentialBackend *FreshWindowFixture::open_fresh_window()
{
    sandbox = std::make_unique<SettingsSandbox>();
    FakeCredentialBackend *keys = install_fake_credential_backend();
    config = Configuration();
    window = std::make_unique<MainWindow>();
    return keys;
}

void FreshWindowFixture::close_fresh_window()
{
    // The geotags go with the window, without the question a user gets.
    clear_geotags();
    window->close();
    window.reset();
    // Cleared once the window is deleted, so that nothing reaches the old window through mainWin.
    mainWin = nullptr;
    nBlocks = 0;
    nMBlocks = 0;
}
