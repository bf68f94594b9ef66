#pragma once

#include "data/Backend.h"
#include "data/Datenquelle.h"

#include <QStringList>

namespace korvella::admin {

// What the database window reads and does: the tables and their rows, the stored queries, and
// SQL the administrator types. Each function opens its own connection and throws data::DbFehler
// on a failure of the database.

// The tables of the database; a name beginning with "MSys" written exactly so is an engine table
// and left out (one beginning with "msys" is listed).
QStringList TabellenListe(const data::Datenquelle& quelle);
// Every row of a table named from that list. The name is looked up in the catalogue, so only an
// existing table is read (3265 otherwise).
data::Ergebnis TabellenInhalt(const data::Datenquelle& quelle, const QString& tabelle);

// The stored queries by name, and the text one of them runs on this database.
QStringList AbfragenListe(const data::Datenquelle& quelle);
QString AbfrageSql(const data::Datenquelle& quelle, const QString& name);

// The name of the stored query "SQL ausführen" runs the text through.
inline const QString TemporaereAbfrage = QStringLiteral("tmpSQL");
// The longest name a stored query may have.
constexpr int AbfrageNameHoechstens = 100;

enum class AbfrageAenderung {
    Erledigt,
    NameVorhanden, // creating: a query of that name (in any letter case) exists
    NichtVorhanden, // overwriting or deleting: no query of that name
    NameUngueltig, // empty or longer than AbfrageNameHoechstens
    SqlUngueltig, // the engine does not accept the text; `fehler` holds its words
};

// A new stored query, or a new text for an existing one (names compared without regard to letter
// case). The text is checked first: it must be one statement the engine compiles; an action
// statement counts as valid without being run. Parameters (":prmName") are allowed.
AbfrageAenderung AbfrageAnlegen(
    const data::Datenquelle& quelle, const QString& name, const QString& sql, QString* fehler = nullptr);
AbfrageAenderung AbfrageUeberschreiben(
    const data::Datenquelle& quelle, const QString& name, const QString& sql, QString* fehler = nullptr);
AbfrageAenderung AbfrageLoeschen(const data::Datenquelle& quelle, const QString& name);

// Runs the text as a query on a connection that refuses every change, inside a transaction that
// is rolled back afterwards: a DELETE or any other change fails instead of changing data. A text
// of several statements or one that needs parameters fails.
data::Ergebnis SyntaxPruefen(const data::Datenquelle& quelle, const QString& sql);

// Runs the text as an action statement through the temporary stored query "tmpSQL", all in one
// transaction: on success the change is committed and "tmpSQL" is gone; on any failure (a
// statement that returns rows instead of changing them, several statements, an engine error)
// nothing has changed. Returns nothing; throws DbFehler on failure.
void SqlAusfuehren(const data::Datenquelle& quelle, const QString& sql);

// How a value shows in the window's grid and result list: empty values as "", dates German.
QString Anzeigetext(const data::Wert& wert);

// The statement text read the way the engines read it (outside of literals, quoted names and
// comments): whether more than one statement follows, and the named parameters (":prmName", each
// once, in order of appearance).
struct SqlAufbau {
    bool leer = true; // nothing but blanks, comments and semicolons
    bool mehrereAnweisungen = false;
    QStringList parameter;
};
SqlAufbau SqlZerlegen(const QString& sql);

} // namespace korvella::admin
