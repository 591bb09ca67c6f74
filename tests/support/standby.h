#pragma once

// The hot standby that ./run test starts beside the test server (KALMO_TEST_PG_STANDBY_URL),
// streaming from it: a database made on the primary appears there once replayed.
#include "connection.h"
#include "error.h"
#include "session.h"

#include <QElapsedTimer>
#include <QTest>
#include <QThread>
#include <QUrl>
#include <functional>
#include <memory>

namespace testsupport
{

inline QString standbyUrl()
{
    return qEnvironmentVariable("KALMO_TEST_PG_STANDBY_URL");
}

// A URL of the primary (a test database's) moved to the standby's host and port.
inline QString onStandby(const QString& primaryUrl)
{
    QUrl url(primaryUrl);
    const QUrl standby(standbyUrl());
    url.setHost(standby.host());
    url.setPort(standby.port());
    return url.toString();
}

// Polls condition every 20 ms; false when it still fails after the time given.
inline bool waitFor(const std::function<bool()>& condition, int milliseconds = 30000)
{
    QElapsedTimer clock;
    clock.start();
    while (!condition()) {
        if (clock.elapsed() > milliseconds)
            return false;
        QThread::msleep(20);
    }
    return true;
}

// A connection to the standby's copy of the primary's database, once that has been replayed
// (null when it never is), in the given session.
inline std::unique_ptr<db::Connection> connectStandby(const QString& primaryUrl,
                                                      db::Session& session)
{
    std::unique_ptr<db::Connection> standby;
    waitFor([&] {
        try {
            standby = session.connect(onStandby(primaryUrl));
            return true;
        } catch (const db::DatabaseError&) {
            return false;
        }
    });
    return standby;
}

// True once the standby has replayed everything the primary had written when called.
inline bool catchUp(db::Connection& primary, db::Connection& standby)
{
    const QString lsn =
        primary.exec(QStringLiteral("SELECT CAST(pg_current_wal_insert_lsn() AS text)"))
            .rows.at(0)
            .at(0)
            .toString();
    return waitFor([&] {
        return standby
            .exec(QStringLiteral("SELECT pg_last_wal_replay_lsn() >= CAST(:lsn AS pg_lsn)"),
                  {{QStringLiteral("lsn"), lsn}})
            .rows.at(0)
            .at(0)
            .toBool();
    });
}

} // namespace testsupport
