#pragma once
// Pictures that a test run leaves for a person to look at: windows grabbed as PNG files into
// the folder named by KORVANE_TEST_ARTIFACTS, else "korvane-test-artifacts" in the temporary
// folder. A picture that cannot be saved never fails the test that took it.

#include <QDir>
#include <QPixmap>
#include <QString>
#include <QWidget>

inline QString test_artifacts_dir()
{
    const QString named = qEnvironmentVariable("KORVANE_TEST_ARTIFACTS");
    const QString dir = named.isEmpty() ? QDir::temp().filePath(QStringLiteral("korvane-test-artifacts")) : named;
    QDir().mkpath(dir);
    return dir;
}

// Saves a grab of the widget as <name>.png; the path written, or empty when it failed.
inline QString save_test_artifact(QWidget *widget, const QString &name)
{
    if (!widget)
        return QString();
    const QString path = QDir(test_artifacts_dir()).filePath(name + QStringLiteral(".png"));
    return widget->grab().save(path, "PNG") ? path : QString();
}
