#pragma once

#include <QString>

namespace korvella::core {

// A person's or company's name as lists and letters show it: "Name, Vorname", or the name alone
// when there is no first name ("Blumenhaus Köhler"), or the first name alone when there is no
// name. Blanks around either part are dropped.
QString NameVorname(const QString& name, const QString& vorname);

} // namespace korvella::core
