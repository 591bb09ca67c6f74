#pragma once

#include <QFile>
#include <QString>

// Output files are written beside their destination under a hidden temporary name and put in its
// place only when complete, so a failed or interrupted write leaves the old file as it was and
// nothing else behind.
namespace report
{

// The hidden name a new file is written under until it replaces path: ".NAME.RANDOM.tmp", NAME
// cut short when the whole would pass the file system's limit on a name.
QString temporaryNameFor(const QString& path);

// Temporary files are registered while they exist, so that a program ended by SIGINT, SIGTERM or
// SIGHUP removes them on its way out (removeTemporaryFilesOnSignal installs the handlers).
void registerTemporaryFile(const QString& path);
void unregisterTemporaryFile(const QString& path);
void removeTemporaryFilesOnSignal();

// Holds SIGINT, SIGTERM and SIGHUP back for its lifetime, for a library call that creates and
// at once unlinks temporary files of its own: a signal between the two would leave one behind.
// A signal that arrives meanwhile is handled when the object goes.
class TerminatingSignalsDeferred
{
public:
    TerminatingSignalsDeferred();
    ~TerminatingSignalsDeferred();
    TerminatingSignalsDeferred(const TerminatingSignalsDeferred&) = delete;
    TerminatingSignalsDeferred& operator=(const TerminatingSignalsDeferred&) = delete;

private:
    unsigned char m_saved[128]; // sigset_t, kept opaque here
};

// Whether a failed write ran out of room: the system said so (error as errno), or the folder has
// almost no space left.
bool diskFull(int error, const QString& folder);
// The reason given for a full disk, naming the destination's folder.
QString diskFullReason(const QString& folder);
// "Não foi possível gravar o arquivo "PATH": REASON"
QString writeFailure(const QString& path, const QString& reason);
// Why no file can be written at path, as writeFailure words it (a missing folder, a path that is
// a folder, a folder that takes no new files); empty when the folder takes new files. Checked
// before any work, so a wrong path fails at once.
QString destinationProblem(const QString& path);

// A QFile on the temporary name of a destination; commit() renames it over the destination
// (keeping the replaced file's permissions) and throws WriteError with the reason when any
// write failed. Without a commit the temporary file goes when the object does.
class OutputFile : public QFile
{
public:
    explicit OutputFile(const QString& destination);
    ~OutputFile() override;
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    // Opens the temporary file for writing; throws WriteError when it cannot be created.
    void openForWriting();
    void commit();

    QString destination() const { return m_destination; }

private:
    // Removes the temporary file and throws; the reason given is a full disk's when mayBeFull
    // and the error or the folder's free space says so.
    [[noreturn]] void fail(const QString& reason, int error, bool mayBeFull);

    QString m_destination;
    QString m_folder;
    bool m_committed = false;
};

} // namespace report
