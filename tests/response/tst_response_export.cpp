// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors

// The response window's four exports when the system refuses part of the
// write: under a file-size limit and on a full file system. Each export must
// either replace its target whole or leave it byte for byte as it was, say
// so in the "Export failed" box with the file's name and the system's
// reason, and leave no temporary file behind.

#include "../common/BidiOrder.h"
#include "ResponseFixture.h"

#include "sorvane/platform/TApplication.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <unistd.h>

namespace {

// What the target held before the export: 18 bytes, as in the report of the
// fault that emptied it.
const QByteArray kKept = QByteArrayLiteral("kept: 18 bytes ok\n");

// A file system of 8 MiB, private to this process: made in main() before
// Qt starts its threads, since a user namespace takes a single thread.
struct TinyFileSystem {
    QString path;
    QString whyNot; // set when none could be made
};
TinyFileSystem gTiny;

bool WriteWhole(const char* file, const std::string& text) {
    const int fd = ::open(file, O_WRONLY);
    if (fd < 0) {
        return false;
    }
    const bool written = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    ::close(fd);
    return written;
}

void MakeTinyFileSystem() {
    char folder[] = "/tmp/sorvane-full-XXXXXX";
    if (::mkdtemp(folder) == nullptr) {
        gTiny.whyNot = QStringLiteral("mkdtemp: ") + QString::fromLocal8Bit(std::strerror(errno));
        return;
    }
    const uid_t uid = ::geteuid();
    const gid_t gid = ::getegid();
    // Root mounts in a mount namespace of its own; anyone else first maps
    // themselves into a user namespace, where they may mount a tmpfs.
    const int flags = uid == 0 ? CLONE_NEWNS : CLONE_NEWUSER | CLONE_NEWNS;
    if (::unshare(flags) != 0) {
        gTiny.whyNot = QStringLiteral("unshare: ") + QString::fromLocal8Bit(std::strerror(errno));
        ::rmdir(folder);
        return;
    }
    if (uid != 0 && !(WriteWhole("/proc/self/setgroups", "deny") &&
                      WriteWhole("/proc/self/uid_map",
                                 std::to_string(uid) + " " + std::to_string(uid) + " 1") &&
                      WriteWhole("/proc/self/gid_map",
                                 std::to_string(gid) + " " + std::to_string(gid) + " 1"))) {
        gTiny.whyNot = QStringLiteral("the user namespace's id maps could not be written");
        return;
    }
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        ::mount("tmpfs", folder, "tmpfs", 0, "size=8m") != 0) {
        gTiny.whyNot = QStringLiteral("mount: ") + QString::fromLocal8Bit(std::strerror(errno));
        return;
    }
    gTiny.path = QString::fromLocal8Bit(folder);
}

void RemoveTinyFileSystem() {
    if (!gTiny.path.isEmpty()) {
        const QByteArray folder = gTiny.path.toLocal8Bit();
        ::umount2(folder.constData(), MNT_DETACH);
        ::rmdir(folder.constData());
    }
}

// Fills the file system that holds `folder` until the system refuses a
// single byte more.
bool FillUp(const QString& folder) {
    const QByteArray filler = QDir(folder).filePath(QStringLiteral("filler")).toLocal8Bit();
    const int fd = ::open(filler.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd < 0) {
        return false;
    }
    const std::string block(4096, 'x');
    while (::write(fd, block.data(), block.size()) == static_cast<ssize_t>(block.size())) {
    }
    while (::write(fd, "x", 1) == 1) {
    }
    const int why = errno;
    ::close(fd);
    return why == ENOSPC;
}

// A file-size limit for this process while it lives.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &saved_);
        rlimit limit = saved_;
        limit.rlim_cur = bytes;
        set_ = ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
    }
    ~FileSizeLimit() { ::setrlimit(RLIMIT_FSIZE, &saved_); }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;
    bool IsSet() const { return set_; }

private:
    rlimit saved_{};
    bool set_ = false;
};

std::unique_ptr<sorvane::ui::TSorvane> WindowWithDesign() {
    std::unique_ptr<sorvane::ui::TSorvane> window = OpenWindow();
    if (window) {
        Type(*window, QStringLiteral("47"));
        PressAltC(*window);
    }
    return window;
}

QStringList Entries(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                                  QDir::Name);
}

bool Export(QWidget* response, const QString& method, const QString& path) {
    bool written = true;
    if (!QMetaObject::invokeMethod(response, method.toLatin1().constData(),
                                   Q_RETURN_ARG(bool, written), Q_ARG(QString, path))) {
        qWarning("no method %s", qPrintable(method));
        return true;
    }
    return written;
}

} // namespace

class ResponseExportTest : public QObject {
    Q_OBJECT

private slots:
    // Each test starts as on a first run.
    void cleanup() { ForgetResponseSettings(); }

    void initTestCase() {
        sorvane::ui::ResponseLink::SetModuleDirectories(
            {QStringLiteral(SORVANE_RESPONSE_MODULE_DIR)});
        if (gTiny.path.isEmpty()) {
            qInfo("No full file system to test on: %s", qPrintable(gTiny.whyNot));
        }
    }

    void anExportCutShortLeavesTheTargetAsItWas_data() {
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("fullFileSystem");
        const struct {
            const char* row;
            const char* method;
            const char* name;
        } exports[] = {{"netlist", "ExportNetlist", "tone.cir"},
                       {"parts_list", "ExportPartsList", "parts.csv"},
                       {"plot_png", "SavePlot", "plot.png"},
                       {"plot_svg", "SavePlot", "plot.svg"}};
        for (const bool full : {false, true}) {
            for (const auto& e : exports) {
                QTest::addRow("%s_%s", e.row, full ? "full_file_system" : "file_size_limit")
                    << QString::fromLatin1(e.method) << QString::fromLatin1(e.name) << full;
            }
        }
    }
    void anExportCutShortLeavesTheTargetAsItWas() {
        QFETCH(QString, method);
        QFETCH(QString, name);
        QFETCH(bool, fullFileSystem);
        if (fullFileSystem && gTiny.path.isEmpty()) {
            QSKIP(qPrintable(QStringLiteral("no full file system: ") + gTiny.whyNot));
        }
        const std::unique_ptr<sorvane::ui::TSorvane> window = WindowWithDesign();
        QVERIFY(window);
        QWidget* response = window->Response()->OpenResponseWindow();
        QVERIFY(response != nullptr);

        QTemporaryDir temporary;
        const QString folder = fullFileSystem ? gTiny.path : temporary.path();
        const QString path = QDir(folder).filePath(name);
        {
            QFile target(path);
            QVERIFY(target.open(QIODevice::WriteOnly));
            QCOMPARE(target.write(kKept), kKept.size());
        }
        // The whole content is written when nothing stands in the way; the
        // limit below lets half of it through, the full file system nothing.
        QVERIFY(Export(response, method, path));
        const qint64 whole = QFileInfo(path).size();
        QVERIFY(whole > 2 * kKept.size());
        {
            QFile target(path);
            QVERIFY(target.open(QIODevice::WriteOnly | QIODevice::Truncate));
            QCOMPARE(target.write(kKept), kKept.size());
        }

        bool written = true;
        ModalBoxReader reader;
        int expectedError = 0;
        if (fullFileSystem) {
            QVERIFY(FillUp(folder));
            written = Export(response, method, path);
            expectedError = ENOSPC;
            QFile::remove(QDir(folder).filePath(QStringLiteral("filler")));
        } else {
            const FileSizeLimit limit(static_cast<rlim_t>(whole / 2));
            QVERIFY(limit.IsSet());
            written = Export(response, method, path);
            expectedError = EFBIG;
        }
        QVERIFY(!written);
        QVERIFY(reader.Box().shown);
        QCOMPARE(reader.Box().title, QStringLiteral("Export failed"));
        QCOMPARE(reader.Box().textFormat, Qt::PlainText);
        QVERIFY2(reader.Box().text.contains(path), qPrintable(reader.Box().text));
        // The system's own words for the failed write.
        const QString reason = QString::fromLocal8Bit(std::strerror(expectedError));
        QVERIFY2(reader.Box().text.contains(reason), qPrintable(reader.Box().text));

        QFile target(path);
        QVERIFY(target.open(QIODevice::ReadOnly));
        QCOMPARE(target.readAll(), kKept);
        target.close();
        QCOMPARE(Entries(folder), QStringList{name});
        QFile::remove(path);
    }

    // A file name may hold any bidirectional control; the words of the box
    // after it keep their order and stay right of it.
    void theFileNameCannotTurnTheMessageAround_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("a right-to-left override") << QStringLiteral("kill\u202Eexe.cir");
        QTest::newRow("an override and an embedding left open")
            << QStringLiteral("\u202Bnet\u202Elist.cir");
        QTest::newRow("a pop of an isolate it never opened, then an override")
            << QStringLiteral("a\u2069\u202Eb.cir");
        QTest::newRow("Hebrew letters") << QStringLiteral("\u05E9\u05DC\u05D5\u05DD.cir");
    }
    void theFileNameCannotTurnTheMessageAround() {
        QFETCH(QString, name);
        const std::unique_ptr<sorvane::ui::TSorvane> window = WindowWithDesign();
        QVERIFY(window);
        QWidget* response = window->Response()->OpenResponseWindow();
        QTemporaryDir folder;
        // A path below a regular file cannot be created, not even by root.
        QFile blocker(folder.filePath(QStringLiteral("not-a-folder")));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        const QString path = blocker.fileName() + u'/' + name;
        ModalBoxReader reader;
        QVERIFY(!Export(response, QStringLiteral("ExportNetlist"), path));
        const QString text = reader.Box().text;
        QVERIFY(reader.Box().shown);
        const QString rest = QStringLiteral(" could not be written: ");
        QVERIFY2(Visible(text).startsWith(Visible(path + rest)), qPrintable(text));
        const qsizetype restStart = text.indexOf(rest);
        QVERIFY(restStart > 0);
        const qsizetype wrong = FirstOutOfOrder(text, restStart);
        QVERIFY2(wrong < 0, qPrintable(QStringLiteral("character %1 of \"%2\"")
                                           .arg(wrong - restStart)
                                           .arg(text.mid(restStart))));
    }
};

int main(int argc, char** argv) {
    // No SIGXFSZ handling of its own: the program's start-up (Initialize)
    // must keep a write past the file-size limit from ending the process.
    MakeTinyFileSystem();
    int status = 0;
    {
        const QTemporaryDir settingsFolder;
        UsePrivateSettings(settingsFolder.path());
        sorvane::platform::TApplication application;
        application.Initialize();
        ResponseExportTest test;
        status = QTest::qExec(&test, argc, argv);
    }
    RemoveTinyFileSystem();
    return status;
}

#include "tst_response_export.moc"
