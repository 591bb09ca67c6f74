#include "outputfile.h"

#include "reporterror.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QStorageInfo>

#include "connection.h"
#include <array>
#include <atomic>
#include <cerrno>

#include <csignal>
#include <cstring>
#include <pthread.h>
#include <unistd.h>

namespace report
{

namespace
{

// The registry of temporary files, read by a signal handler: fixed slots, no allocation, no
// locks. A slot is free (0), being filled or emptied (1), or holds a path (2).
struct Slot {
    std::atomic<int> state{0};
    char path[4096]{};
};
std::array<Slot, 32> g_slots;

void onTerminatingSignal(int signal)
{
    const int saved = errno;
    // The statement under way stops on the server too: a PostgreSQL backend would otherwise go
    // on sorting for a client that is gone. (PQcancel and sqlite3_interrupt may be called here.)
    db::interruptAll();
    for (Slot& slot : g_slots)
        if (slot.state.load() == 2)
            ::unlink(slot.path);
    errno = saved;
    // Ended by the same signal, so the parent sees how the program stopped.
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

} // namespace

QString temporaryNameFor(const QString& path)
{
    const QFileInfo info(path);
    const QString suffix = QLatin1Char('.') +
                           QString::number(QRandomGenerator::global()->generate64(), 36) +
                           QStringLiteral(".tmp");
    // The hidden name stays within the file system's limit on a name (255 bytes on the usual
    // ones), so a destination whose own name is near that limit can still be written: its name
    // is shortened inside the temporary name, never the destination's.
    long limit = ::pathconf(QFile::encodeName(info.absolutePath()).constData(), _PC_NAME_MAX);
    if (limit <= 0)
        limit = 255;
    QString name = info.fileName();
    while (!name.isEmpty() && QFile::encodeName(QLatin1Char('.') + name + suffix).size() > limit)
        name.chop(name.size() >= 2 && name.at(name.size() - 1).isLowSurrogate() ? 2 : 1);
    return info.absolutePath() + QStringLiteral("/.") + name + suffix;
}

void registerTemporaryFile(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    for (Slot& slot : g_slots) {
        int expected = 0;
        if (!slot.state.compare_exchange_strong(expected, 1))
            continue;
        const size_t length =
            std::min<size_t>(static_cast<size_t>(name.size()), sizeof slot.path - 1);
        std::memcpy(slot.path, name.constData(), length);
        slot.path[length] = '\0';
        slot.state.store(2);
        return;
    }
    // More temporary files at once than slots: the extra ones are not removed on a signal.
}

void unregisterTemporaryFile(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    for (Slot& slot : g_slots) {
        int expected = 2;
        if (slot.state.load() != 2 || name != QByteArrayView(slot.path))
            continue;
        if (slot.state.compare_exchange_strong(expected, 1)) {
            slot.path[0] = '\0';
            slot.state.store(0);
            return;
        }
    }
}

void removeTemporaryFilesOnSignal()
{
    struct sigaction action {
    };
    action.sa_handler = onTerminatingSignal;
    sigemptyset(&action.sa_mask);
    for (int signal : {SIGINT, SIGTERM, SIGHUP})
        sigaction(signal, &action, nullptr);
}

TerminatingSignalsDeferred::TerminatingSignalsDeferred()
{
    static_assert(sizeof m_saved >= sizeof(sigset_t));
    sigset_t block;
    sigemptyset(&block);
    for (int signal : {SIGINT, SIGTERM, SIGHUP})
        sigaddset(&block, signal);
    pthread_sigmask(SIG_BLOCK, &block, reinterpret_cast<sigset_t*>(m_saved));
}

TerminatingSignalsDeferred::~TerminatingSignalsDeferred()
{
    pthread_sigmask(SIG_SETMASK, reinterpret_cast<sigset_t*>(m_saved), nullptr);
}

bool diskFull(int error, const QString& folder)
{
    if (error == ENOSPC || error == EDQUOT)
        return true;
    // A system file (/proc) has no size at all: that is no full disk.
    const QStorageInfo storage(folder);
    return storage.isValid() && storage.bytesTotal() > 0 && storage.bytesAvailable() < 64 * 1024;
}

QString diskFullReason(const QString& folder)
{
    return QStringLiteral("não há espaço livre no disco da pasta de destino \"%1\".")
        .arg(QDir::toNativeSeparators(folder));
}

QString writeFailure(const QString& path, const QString& reason)
{
    return QStringLiteral("Não foi possível gravar o arquivo \"%1\": %2")
        .arg(QDir::toNativeSeparators(path), reason);
}

QString destinationProblem(const QString& path)
{
    const QFileInfo info(path);
    const QFileInfo folder(info.absolutePath());
    const QString shownFolder = QDir::toNativeSeparators(folder.absoluteFilePath());
    if (!folder.exists())
        return writeFailure(path, QStringLiteral("a pasta \"%1\" não existe.").arg(shownFolder));
    if (!folder.isDir())
        return writeFailure(path, QStringLiteral("\"%1\" não é uma pasta.").arg(shownFolder));
    if (info.isDir())
        return writeFailure(path, QStringLiteral("já existe uma pasta com esse nome."));
    if (!folder.isWritable())
        return writeFailure(
            path,
            QStringLiteral("não é possível criar arquivos na pasta \"%1\".").arg(shownFolder));
    return {};
}

OutputFile::OutputFile(const QString& destination)
    : QFile(temporaryNameFor(destination)), m_destination(destination),
      m_folder(QFileInfo(destination).absolutePath())
{
    registerTemporaryFile(fileName());
}

OutputFile::~OutputFile()
{
    if (!m_committed) {
        close();
        QFile::remove(fileName());
    }
    unregisterTemporaryFile(fileName());
}

void OutputFile::fail(const QString& reason, int error, bool mayBeFull)
{
    const QString shown =
        mayBeFull && diskFull(error, m_folder) ? diskFullReason(m_folder) : reason;
    close();
    QFile::remove(fileName());
    throw report::WriteError(writeFailure(m_destination, shown));
}

void OutputFile::openForWriting()
{
    errno = 0;
    if (!open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
        const int error = errno;
        // A file that cannot even be created is a full disk only when the system says so.
        fail(QStringLiteral("não é possível criar arquivos na pasta \"%1\" (%2).")
                 .arg(QDir::toNativeSeparators(m_folder), errorString()),
             error, error == ENOSPC || error == EDQUOT);
    }
}

void OutputFile::commit()
{
    // A write that failed on the way (a full disk) shows here; the data reach the disk before
    // the rename, so a file in the destination's place is always whole.
    const bool written = error() == QFileDevice::NoError && flush() && ::fsync(handle()) == 0;
    const int writeError = errno;
    if (!written) {
        const bool noSpace = errorString() == qt_error_string(ENOSPC) || writeError == ENOSPC;
        fail(errorString(), noSpace ? ENOSPC : writeError, true);
    }
    close();
    // The new file keeps the permissions of the one it replaces.
    if (QFile::exists(m_destination))
        setPermissions(QFile::permissions(m_destination));
    if (::rename(QFile::encodeName(fileName()).constData(),
                 QFile::encodeName(m_destination).constData()) != 0) {
        const int error = errno;
        fail(qt_error_string(error), error, true);
    }
    m_committed = true;
}

} // namespace report
