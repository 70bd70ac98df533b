// Reading what can still be read from a damaged JSON text: a file cut short, with garbage
// after its end, with bytes that are not UTF-8, written as UTF-16 or Latin-1, or holding a
// value of the wrong type. The readers walk the text member by member and stop at the first
// fault, keeping everything before it, so one bad entry costs that entry and what follows it,
// never what came before.
//
// Text inside strings is read as UTF-8; a byte that does not start a well-formed UTF-8
// sequence is read as the Latin-1 character of that value (so a Latin-1 file reads as
// written, and one stray byte costs one character, not its whole entry).
#pragma once

#include <QByteArray>
#include <QString>

#include <utility>
#include <vector>

namespace caelora {

// The bytes as UTF-8: a UTF-8 byte-order mark is dropped, UTF-16 (with a byte-order mark, or
// recognised by its zero bytes around ASCII) is converted. Anything else is returned as is.
QByteArray toUtf8Text(const QByteArray& bytes);

// UTF-8 with the Latin-1 fallback above; never fails.
QString decodeLenient(const char* data, qsizetype size);

struct SalvagedObject {
    // Member names and values in file order. A string member gives its text; a member of
    // another type gives its JSON text as written (`[1,2]`, `12`); `null` members are left out.
    std::vector<std::pair<QString, QString>> members;
    // True when the text was one well-formed JSON object of string members and nothing else.
    bool clean = false;
};

// The members of a top-level object, up to the first fault. A string cut off by the end of
// the text is kept as far as it goes (its consumer judges whether that part is usable).
SalvagedObject salvageObject(const QByteArray& utf8);

struct SalvagedArray {
    std::vector<QByteArray> elements;  // each element's own JSON text
    bool clean = false;                // a complete array and nothing after it
    qsizetype readTo = 0;              // where the reading stopped: just after the last whole element
};

// The elements of a top-level array, up to the first fault.
SalvagedArray salvageArray(const QByteArray& utf8);

} // namespace caelora
