#pragma once

#include <QHash>
#include <QReadWriteLock>
#include <QString>

namespace korvella::data::pg {

// The server keeps unquoted names in lower case, while callers and exported column lists expect
// the spelling the table definition used ("MitgliederID", not "mitgliederid"). The layout scripts
// that ship with the program are the one place that spelling is written down, so it is read from
// there once per process: names of tables and views, their columns, and every other word as a
// last resort. Tables created later by this process (CREATE/ALTER TABLE through the adapter) are
// learnt as they are created. Names nobody wrote down keep the server's spelling.
class Schreibweisen {
public:
    static Schreibweisen& programm();

    // Stored spelling of a table or view; `name` in any letter case.
    QString tabelle(const QString& name) const;
    // Stored spelling of a column of `tabelle`, or of any word of the scripts.
    QString spalte(const QString& tabelle, const QString& spalte) const;
    // Spelling of a word anywhere in the scripts; empty when unknown.
    QString wort(const QString& name) const;

    void lernen(const QString& skript);
    // Learns from a statement when it defines tables (cheap test first); true when it may have.
    bool ausAnweisungLernen(const QString& sql);

private:
    void lernenGesperrt(const QString& skript);

    mutable QReadWriteLock m_sperre;
    QHash<QString, QString> m_tabellen;
    QHash<QString, QHash<QString, QString>> m_spalten;
    QHash<QString, QString> m_woerter;
};

} // namespace korvella::data::pg
