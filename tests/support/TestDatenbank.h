#pragma once

#include "admin/Datenbestand.h"
#include "data/Verbindung.h"

#include <QTemporaryDir>

namespace korvella::test {

// A fresh data root per test, built by the same code as `korvella-admin init`. With
// KORVELLA_TEST_ENGINE=postgres the database is a new database on the server given by
// KORVELLA_TEST_PG_URL (dropped again at the end), otherwise the encrypted file.
class TestDatenbank {
public:
    explicit TestDatenbank(const admin::InitOptionen& optionen = {});
    ~TestDatenbank();
    TestDatenbank(const TestDatenbank&) = delete;
    TestDatenbank& operator=(const TestDatenbank&) = delete;

    const core::Programmordner& ordner() const { return m_ordner; }
    data::Datenquelle quelle() const;
    data::Verbindung verbindung() const { return data::Verbindung(quelle()); }
    bool istServer() const { return !m_serverUrl.isEmpty(); }

    static bool serverTest();

private:
    QTemporaryDir m_temp;
    core::Programmordner m_ordner;
    QString m_serverUrl;
};

} // namespace korvella::test
