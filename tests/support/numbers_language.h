#pragma once

// A language's number formatting for as long as it lives, whatever the test
// does meanwhile; then the system's again.

#include <QLocale>

namespace tonvale::testing {

class TNumbersIn {
public:
    explicit TNumbersIn(const QLocale& Language) { QLocale::setDefault(Language); }
    ~TNumbersIn() { QLocale::setDefault(QLocale::system()); }
    TNumbersIn(const TNumbersIn&) = delete;
    TNumbersIn& operator=(const TNumbersIn&) = delete;
};

} // namespace tonvale::testing
