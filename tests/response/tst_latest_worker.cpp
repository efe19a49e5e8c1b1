// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors

// The worker behind the band and the design to the targets: only the newest
// request is answered, on the receiver's thread, and what the work throws
// is delivered as words.

#include "sorvane/response/LatestWorker.h"

#include <QCoreApplication>
#include <QTest>
#include <QThread>

#include <atomic>
#include <stdexcept>
#include <vector>

namespace {

using sorvane::response::LatestWorker;

// Work that holds the first request until released, so that the test can
// queue others behind it.
struct Gate {
    std::atomic<bool> entered = false;
    std::atomic<bool> open = false;
    std::atomic<int> worked = 0;

    int Work(int request) {
        ++worked;
        entered = true;
        while (!open) {
            QThread::msleep(1);
        }
        if (request < 0) {
            throw std::runtime_error("negative request");
        }
        return request * 10;
    }
};

struct Delivered {
    std::vector<std::pair<int, int>> answers;
    std::vector<QString> failures;
    QThread* thread = nullptr;
};

} // namespace

class LatestWorkerTest : public QObject {
    Q_OBJECT

private slots:
    void AnswersOnlyTheNewestRequest();
    void DeliversWhatTheWorkThrows();
};

void LatestWorkerTest::AnswersOnlyTheNewestRequest() {
    QObject receiver;
    Gate gate;
    Delivered delivered;
    LatestWorker<int, int> worker(
        receiver, [&](int request) { return gate.Work(request); },
        [&](int request, int answer) {
            delivered.answers.emplace_back(request, answer);
            delivered.thread = QThread::currentThread();
        },
        [&](const QString& why) { delivered.failures.push_back(why); });
    worker.Request(1);
    QTRY_VERIFY(gate.entered.load());
    // Three more while the first is at work: the first is overtaken and
    // dropped, the second and third are replaced before they start.
    worker.Request(2);
    worker.Request(3);
    worker.Request(4);
    gate.open = true;
    QTRY_VERIFY(!worker.IsBusy());
    QCoreApplication::processEvents();
    QCOMPARE(delivered.answers.size(), std::size_t{1});
    QCOMPARE(delivered.answers.front(), std::make_pair(4, 40));
    QCOMPARE(gate.worked.load(), 2); // the one at work and the newest
    QCOMPARE(delivered.thread, QThread::currentThread());
    QVERIFY(delivered.failures.empty());
}

void LatestWorkerTest::DeliversWhatTheWorkThrows() {
    QObject receiver;
    Gate gate;
    gate.open = true;
    Delivered delivered;
    LatestWorker<int, int> worker(
        receiver, [&](int request) { return gate.Work(request); },
        [&](int request, int answer) { delivered.answers.emplace_back(request, answer); },
        [&](const QString& why) { delivered.failures.push_back(why); });
    worker.Request(-1);
    QTRY_COMPARE(delivered.failures.size(), std::size_t{1});
    QCOMPARE(delivered.failures.front(), QStringLiteral("negative request"));
    QVERIFY(delivered.answers.empty());
}

QTEST_GUILESS_MAIN(LatestWorkerTest)
#include "tst_latest_worker.moc"
