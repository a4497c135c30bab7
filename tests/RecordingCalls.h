#pragma once

#include "transfer.h"

#include <algorithm>
#include <algorithm>
#include <cstddef>
#include <string>

// The system's file layer, wrapped so that a test can see what is asked of it
// and make its answers fail or come back short.
struct CallRecord {
    std::size_t bytesRead = 0;
    std::size_t bytesWritten = 0;
    std::size_t largestRequest = 0;
    // One letter per call, in the order they came: o(pen that succeeded)
    // r(ead) w(rite) f(lush) c(lose).
    std::string order;
    int calls(char kind) const { return static_cast<int>(std::count(order.begin(), order.end(), kind)); }
};

enum class WriteFault { none, fails, shortThenNothing };

struct Faults {
    std::size_t largestPiece = 0; // 0: as much as asked for
    bool readFails = false;
    WriteFault write = WriteFault::none;
    bool flushFails = false;
};

// What the calls since the last reset() did, and the faults they play out.
struct Recording {
    CallRecord record;
    Faults faults;
    void reset() { *this = {}; }
};
extern Recording recording;

const transfer::FileCalls& recordingCalls();

// A complete header block of pattern bytes.
transfer::HeaderBlock completeHeader(unsigned char seed);
