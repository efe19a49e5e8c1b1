// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors

// The export writer where the system refuses the save late or not at all: an
// fsync or a close failing with EIO (as NFS and CIFS report a quota), a
// folder that takes no new file, a read-only file system, a missing folder.
// The old file must keep every byte, no temporary file may stay, and the
// reason must be the system's own words for the real cause, without the
// path (the box shows the path once, isolated, before the reason).
//
// The faults at fsync and close come from the fault shim the test is run
// with (LD_PRELOAD, see CMakeLists.txt); each case switches its own on.

#include "sorvane/response/ExportWriter.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

const QByteArray kKept = QByteArrayLiteral("kept: 18 bytes ok\n");
const QByteArray kNew = QByteArray(100000, 'n');
// A name that reverses what follows it, were it shown unisolated.
const QString kName = QStringLiteral("tone\u202Excf.cir");

enum class Fault {
    SyncEio,
    CloseEio,
    FolderTakesNoFile,
    FileMayNotBeWritten,
    ReadOnlyFileSystem,
    NoFolder
};

// A read-only file system private to this process, holding one file: made in
// main() before Qt starts a thread (a mount namespace takes one).
struct ReadOnlyFileSystem {
    QString path;
    QString whyNot;
};
ReadOnlyFileSystem gReadOnly;

void MakeReadOnlyFileSystem() {
    char folder[] = "/tmp/sorvane-ro-XXXXXX";
    if (::mkdtemp(folder) == nullptr) {
        gReadOnly.whyNot = QStringLiteral("mkdtemp: ") + QString::fromLocal8Bit(strerror(errno));
        return;
    }
    if (::geteuid() != 0 || ::unshare(CLONE_NEWNS) != 0) {
        gReadOnly.whyNot = QStringLiteral("no mount namespace: ") +
                           QString::fromLocal8Bit(strerror(::geteuid() != 0 ? EPERM : errno));
        ::rmdir(folder);
        return;
    }
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        ::mount("tmpfs", folder, "tmpfs", 0, "size=1m") != 0) {
        gReadOnly.whyNot = QStringLiteral("mount: ") + QString::fromLocal8Bit(strerror(errno));
        ::rmdir(folder);
        return;
    }
    QFile target(QDir(QString::fromLocal8Bit(folder)).filePath(kName));
    if (!target.open(QIODevice::WriteOnly) || target.write(kKept) != kKept.size()) {
        gReadOnly.whyNot = QStringLiteral("the file on it could not be made");
        return;
    }
    target.close();
    if (::mount(nullptr, folder, nullptr, MS_REMOUNT | MS_RDONLY, nullptr) != 0) {
        gReadOnly.whyNot = QStringLiteral("remount: ") + QString::fromLocal8Bit(strerror(errno));
        return;
    }
    gReadOnly.path = QString::fromLocal8Bit(folder);
}

void RemoveReadOnlyFileSystem() {
    if (!gReadOnly.path.isEmpty()) {
        const QByteArray folder = QFile::encodeName(gReadOnly.path);
        ::umount2(folder.constData(), MNT_DETACH);
        ::rmdir(folder.constData());
    }
}

bool ShimLoaded() {
    const char* preload = std::getenv("LD_PRELOAD");
    return preload != nullptr && std::strstr(preload, "fault_shim") != nullptr;
}

// The write as a user who may write the file but not add to its folder.
// Root may add to any folder, so a child process gives up root first.
std::optional<QString> WriteAsOthers(const QString& path) {
    if (::geteuid() != 0) {
        return sorvane::response::ExportWriter::WriteBytes(path, kNew);
    }
    int channel[2];
    if (::pipe(channel) != 0) {
        return QStringLiteral("no pipe");
    }
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(channel[0]);
        constexpr uid_t kNobody = 65534;
        QByteArray answer = "not run as another user";
        if (::setgid(kNobody) == 0 && ::setuid(kNobody) == 0) {
            const auto reason = sorvane::response::ExportWriter::WriteBytes(path, kNew);
            answer = reason ? reason->toUtf8() : QByteArray("\1written");
        }
        [[maybe_unused]] const auto sent =
            ::write(channel[1], answer.constData(), static_cast<size_t>(answer.size()));
        ::_exit(0);
    }
    ::close(channel[1]);
    QByteArray answer;
    char buffer[512];
    ssize_t count = 0;
    while ((count = ::read(channel[0], buffer, sizeof buffer)) > 0) {
        answer.append(buffer, count);
    }
    ::close(channel[0]);
    ::waitpid(child, nullptr, 0);
    if (answer == "\1written") {
        return std::nullopt;
    }
    return QString::fromUtf8(answer);
}

QStringList Entries(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
}

} // namespace

Q_DECLARE_METATYPE(Fault)

class ExportWriterTest : public QObject {
    Q_OBJECT

private slots:
    void aSaveTheSystemCouldNotStoreKeepsTheOldFile_data() {
        QTest::addColumn<Fault>("fault");
        QTest::addColumn<QString>("reason");
        QTest::addColumn<QString>("cause");
        const auto words = [](int error) { return QString::fromLocal8Bit(strerror(error)); };
        QTest::newRow("fsync fails with EIO") << Fault::SyncEio << words(EIO) << QString();
        QTest::newRow("close fails with EIO") << Fault::CloseEio << words(EIO) << QString();
        QTest::newRow("the folder takes no new file")
            << Fault::FolderTakesNoFile << words(EACCES) << QStringLiteral("the folder");
        QTest::newRow("an old file that may not be written")
            << Fault::FileMayNotBeWritten << words(EACCES) << QStringLiteral("the file");
        QTest::newRow("a read-only file system")
            << Fault::ReadOnlyFileSystem << words(EROFS) << QString();
        QTest::newRow("no such folder") << Fault::NoFolder << words(ENOENT) << QString();
    }
    void aSaveTheSystemCouldNotStoreKeepsTheOldFile() {
        QFETCH(Fault, fault);
        QFETCH(QString, reason);
        QFETCH(QString, cause);
        if ((fault == Fault::SyncEio || fault == Fault::CloseEio) && !ShimLoaded()) {
            QSKIP("run without the fault shim (LD_PRELOAD); ctest preloads it");
        }
        if (fault == Fault::ReadOnlyFileSystem && gReadOnly.path.isEmpty()) {
            QSKIP(qPrintable(QStringLiteral("no read-only file system to test on: ") +
                             gReadOnly.whyNot));
        }
        QTemporaryDir temporary;
        QString folder = fault == Fault::ReadOnlyFileSystem ? gReadOnly.path : temporary.path();
        if (fault == Fault::NoFolder) {
            folder = temporary.filePath(QStringLiteral("gone"));
        }
        const QString path = QDir(folder).filePath(kName);
        if (fault != Fault::ReadOnlyFileSystem && fault != Fault::NoFolder) {
            QFile target(path);
            QVERIFY(target.open(QIODevice::WriteOnly));
            QCOMPARE(target.write(kKept), kKept.size());
        }

        std::optional<QString> error;
        if (fault == Fault::FolderTakesNoFile) {
            // The file may be written by anyone; its folder added to by no one.
            QVERIFY(::chmod(QFile::encodeName(path).constData(), 0666) == 0);
            QVERIFY(::chmod(QFile::encodeName(folder).constData(), 0555) == 0);
            error = WriteAsOthers(path);
            ::chmod(QFile::encodeName(folder).constData(), 0700);
        } else if (fault == Fault::FileMayNotBeWritten) {
            // The folder may be added to by anyone; the file written by no one.
            QVERIFY(::chmod(QFile::encodeName(path).constData(), 0444) == 0);
            QVERIFY(::chmod(QFile::encodeName(folder).constData(), 0777) == 0);
            error = WriteAsOthers(path);
            ::chmod(QFile::encodeName(folder).constData(), 0700);
        } else {
            const char* variable = fault == Fault::SyncEio    ? "SORVANE_TEST_SYNC_EIO"
                                   : fault == Fault::CloseEio ? "SORVANE_TEST_CLOSE_EIO"
                                                              : "SORVANE_TEST_NONE";
            qputenv(variable, "1");
            error = sorvane::response::ExportWriter::WriteBytes(path, kNew);
            qunsetenv(variable);
        }

        QVERIFY2(error.has_value(), "the save was reported as done");
        QVERIFY2(error->startsWith(reason), qPrintable(*error));
        QVERIFY2(error->contains(cause), qPrintable(*error));
        QVERIFY2(!error->contains(kName) && !error->contains(folder), qPrintable(*error));
        if (fault != Fault::NoFolder) {
            QFile target(path);
            QVERIFY(target.open(QIODevice::ReadOnly));
            QCOMPARE(target.readAll(), kKept);
            QCOMPARE(Entries(folder), QStringList{kName});
        }
    }

    // A save through a link replaces the file the link names; the link stays.
    void aSaveThroughALinkReplacesTheFileItNames() {
        QTemporaryDir folder;
        const QString file = folder.filePath(QStringLiteral("real.cir"));
        const QString link = folder.filePath(kName);
        {
            QFile target(file);
            QVERIFY(target.open(QIODevice::WriteOnly));
            QCOMPARE(target.write(kKept), kKept.size());
        }
        QVERIFY(QFile::link(file, link));
        const std::optional<QString> error =
            sorvane::response::ExportWriter::WriteBytes(link, kNew);
        QVERIFY2(!error, qPrintable(error.value_or(QString())));
        QVERIFY(QFileInfo(link).isSymLink());
        QFile target(file);
        QVERIFY(target.open(QIODevice::ReadOnly));
        QCOMPARE(target.readAll(), kNew);
        QCOMPARE(Entries(folder.path()).size(), 2);
    }

    // A save that succeeds replaces the old file whole and keeps its
    // permissions, whatever the umask.
    void aSaveThatSucceedsReplacesTheFileAndKeepsItsPermissions() {
        QTemporaryDir folder;
        const QString path = folder.filePath(kName);
        {
            QFile target(path);
            QVERIFY(target.open(QIODevice::WriteOnly));
            QCOMPARE(target.write(kKept), kKept.size());
        }
        QVERIFY(::chmod(QFile::encodeName(path).constData(), 0664) == 0);
        const mode_t umask = ::umask(022);
        const std::optional<QString> error =
            sorvane::response::ExportWriter::WriteBytes(path, kNew);
        ::umask(umask);
        QVERIFY2(!error, qPrintable(error.value_or(QString())));
        QFile target(path);
        QVERIFY(target.open(QIODevice::ReadOnly));
        QCOMPARE(target.readAll(), kNew);
        struct stat status {};
        QVERIFY(::stat(QFile::encodeName(path).constData(), &status) == 0);
        QCOMPARE(status.st_mode & 07777, mode_t{0664});
        QCOMPARE(Entries(folder.path()), QStringList{kName});
    }
};

int main(int argc, char** argv) {
    MakeReadOnlyFileSystem();
    int status = 0;
    {
        QCoreApplication application(argc, argv);
        ExportWriterTest test;
        status = QTest::qExec(&test, argc, argv);
    }
    RemoveReadOnlyFileSystem();
    return status;
}

#include "tst_export_writer.moc"
