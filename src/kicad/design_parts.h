#pragma once
// What the KiCad readers hand on: the parts of a design as KiCad names them
// (UTF-8, before the program's character rules), and where they came from.

#include <string>
#include <vector>

struct DesignPart {
    std::string reference;  // "R1"
    std::string value;      // "10k"
    std::string footprint;  // "Resistor_SMD:R_0603_1608Metric", may be empty
    bool notFitted = false; // marked DNP
};

struct DesignParts {
    std::vector<DesignPart> parts;  // in the order the list is to be read
    std::string sourceName;         // the design's file name as the file itself gives it; "" for the file's own
    std::string date;               // as the file writes it; "" for the file's modification time
    std::vector<std::string> warnings;  // CP437, one line each
};

// Whether a reader may stop: a design with more parts than a run takes only
// needs to say that it has more.
constexpr std::size_t designPartLimit = 1900;
