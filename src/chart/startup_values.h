#pragma once
#include <cstdint>
#include <string>

#include "store/price_record.h"

namespace dji {

// Learned once at start-up and unchanged afterwards.
struct StartupValues {
    std::string programDir;     // directory of the program, with its trailing separator
    std::string firstDate;      // date of record 2 of the daily file
    std::string lastDate;       // date of its last record, after the year-end substitution
    std::string recordOneDate;  // record 1 of the daily file stands in for the record
    char recordOneFlag = 0;     // before the first record of any file
    PriceBytes recordOneClose{};
    bool vgaOk = false;
};

// What the last probe of a price file found: the daily file's at start-up, then the chart
// file's of each run. A file the probe cannot measure (more than ten million records) keeps
// the values before it.
struct FileEnd {
    int32_t lastRecord = 0;
    int32_t lastFileDate = 0;
};

}  // namespace dji
