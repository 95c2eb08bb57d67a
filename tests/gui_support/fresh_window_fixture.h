#pragma once
// A new main window for every test function, for the window tests that must not see what an
// earlier function left behind. A test class derives from it, calls open_fresh_window() from
// its init() and close_fresh_window() from its cleanup(); what it sets on the window or the
// tables for itself goes after or around those calls.

#include "mainwindow.h"
#include "settings_sandbox.h"

#include <QObject>

#include <memory>

class FakeCredentialBackend;

class FreshWindowFixture : public QObject
{
protected:
    // A throw-away settings store, the fake credential store, the default configuration and a
    // new window (not shown). Returns the credential store for tests that fill it.
    FakeCredentialBackend *open_fresh_window();
    // Closes and deletes the window and forgets the videos it knew, so that the next window
    // starts from empty tables.
    void close_fresh_window();

    std::unique_ptr<SettingsSandbox> sandbox;
    std::unique_ptr<MainWindow> window;
};
