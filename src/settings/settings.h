#pragma once
// The thirteen items of "StPL32.txt", in the order they stand in the file.
// The reserved items and printerDevice are not used; they are carried along
// so that saving gives them back as they were read.

#include <cstdint>
#include <string>

struct Settings {
    std::string sourcePath = "./";  // joined directly with file names
    std::string reserved2;
    std::string reserved3;
    float linesPerPage = 60;
    std::string reserved5;
    std::string hideProgress = "N";  // "J" hides the echo of joined parts
    std::string reserved7;
    std::string reportHeader;
    std::string articleNumberSearch = "J";
    std::string reserved10;
    std::int16_t reserved11 = 0;
    std::string reserved12;
    std::string printerDevice;
};
