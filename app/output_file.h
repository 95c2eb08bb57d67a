#pragma once
// A file written beside the file it is to become, and put in that place only once it is
// complete, so that a failure or a kill never leaves a cut file under the name. Where the
// file system allows, the file has no name at all while it is written (O_TMPFILE): a run
// killed half-way leaves nothing behind. Elsewhere it is written under the hidden name of
// partial_output_path, claimed by creating it.

#include <QFile>
#include <QString>

class OutputFile
{
public:
    OutputFile() = default;
    // Discards the file unless it was put in place.
    ~OutputFile();
    OutputFile(const OutputFile &) = delete;
    OutputFile &operator=(const OutputFile &) = delete;

    // Opens a new, empty file for writing in the folder of destination. False when the folder
    // takes no new file.
    bool open(const QString &destination);
    QFile &file() { return file_; }
    // A path under which another program (ffmpeg) can open and write this file: the hidden
    // name, or for a file without a name a link in the run's private folder that leads to it,
    // ending in the destination's extension as a program choosing a format by it expects.
    // Empty when there is none.
    QString path_for_program();
    // Bytes in the file now, whoever wrote them.
    qint64 size() const;
    // Gives the file the permissions of an existing file (one it is about to replace).
    bool copy_permissions_of(const QString &path);
    // Puts the file at the destination: with replace, in one step in place of a file there;
    // without, only when the name is free (false when a file took it meanwhile). The file is
    // closed then.
    bool commit(bool replace);
    // Closes the file and removes it.
    void discard();

    // Tests take the hidden named file, as on a file system without unnamed files.
    static void set_unnamed_files_allowed(bool allowed);

private:
    QFile file_;
    QString destination_;
    QString named_;        // the hidden name, when the file has one
    QString programLink_;  // the link of path_for_program, when made
    bool unnamed_ = false; // written without a name (O_TMPFILE)
};
