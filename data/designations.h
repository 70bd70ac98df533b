// The stars' Bayer and Flamsteed designations ("α Lyr", "3 Lyr"): a generated table compiled
// in beside the catalogue document (tools/catalogue/designations.py), indexed like its stars.
// Plain C++20.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace caelora {

struct StarDesignation {
    int star = 0;         // index into the catalogue's stars
    std::string letter;   // Greek letter with HYG's component digit ("α", "α1"); may be empty
    int flamsteed = 0;    // 0 when none
    std::string con;      // IAU abbreviation ("Lyr")
};

// Parses the table: a first line "# caelora designations: N stars", then lines of index, letter,
// Flamsteed number and constellation separated by tabs. Empty when the table was made for
// another number of stars than `starCount` or a line does not read: designations made for
// another star order would name the wrong stars.
std::vector<StarDesignation> parseDesignations(std::string_view tsv, int starCount);

// The table compiled into the program, for a catalogue of `starCount` stars.
std::vector<StarDesignation> embeddedDesignations(int starCount);

} // namespace caelora
