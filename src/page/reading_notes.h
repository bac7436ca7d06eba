// What the explanation says about the reading of one coordinate: the text it was read
// from, the value it held, and a note for each way in which the reading did not take the
// number as it was written, in plain Italian.
#pragma once

#include <cstddef>

#include "page/page_contract.h"
#include "page/sentence.h"
#include "program/number_reading.h"
#include "program/text_buffer.h"

struct ReadingNoteText {
    page::ReadingNote kind = page::ReadingNote::Stopped;
    Sentence sentence;
};

inline constexpr std::size_t kMostReadingNotes = 5;

struct CoordinateExplained {
    page::Coordinate coordinate = page::Coordinate::X1;
    TextBuffer<8> name;    // "x₁"
    TextBuffer<96> text;   // what it was read from, or nothing
    TextBuffer<32> value;  // the value it held, with the digits that tell floats apart
    // All three in a line: "x₁ ≈ 0.100000001, dal testo «0.1»".
    TextBuffer<256> summary;
    ReadingNoteText notes[kMostReadingNotes];
    std::size_t noteCount = 0;
};

// `previous` is the reading just before, or none: it tells what stands before a comma.
// `rest`, for the last coordinate, is what the input held after it on its line, which the
// program does not read.
CoordinateExplained explainReading(page::Coordinate coordinate, const Reading& reading, const Reading* previous,
                                   const RestOfLine* rest = nullptr);

// The coordinate's name with its index as a subscript: "x₁", "y₂".
void appendCoordinateName(TextBuffer<8>& name, page::Coordinate coordinate);

// Where a reading stopped, as the notes say it: "alla virgola «,» (nel testo «,5 2»)".
void appendWhereItStopped(Sentence& s, const StopPoint& stop);
