// The save record: 32 little-endian int32 slots kept in "savedata".
#pragma once

#include <cstdint>

struct SaveRecord {
  std::int32_t header;            // slot 0: 1 in a new record, never read
  std::int32_t unused1[5];        // slots 1-5
  std::int32_t totalWordsFound;   // slot 6
  std::int32_t bestCombo;         // slot 7
  std::int32_t musicLevel;        // slot 8
  std::int32_t effectsLevel;      // slot 9
  std::int32_t fullScreen;        // slot 10: 1 = full screen
  std::int32_t unused11;          // slot 11
  std::int32_t bestScores[2][8];  // slots 12-27: [mode][board size]
  std::int32_t unused28[4];       // slots 28-31
};
static_assert(sizeof(SaveRecord) == 128, "the save file is exactly 128 bytes");

constexpr int kSaveSlots = 32;
constexpr int kSaveBytes = 128;

// Slot n of the record (0-31), as the file lays them out.
std::int32_t& SaveSlot(SaveRecord& save, int slot);
std::int32_t SaveSlot(const SaveRecord& save, int slot);

// The record holding the defaults (slot 0 = 1, music 9, effects 7, all else 0).
SaveRecord DefaultSaveRecord();
// Byte images of the record, slot n at offset 4n, little-endian.
void EncodeSaveRecord(const SaveRecord& save, unsigned char bytes[kSaveBytes]);
void DecodeSaveRecord(const unsigned char* bytes, int count, SaveRecord& save);

// Fills the record with the defaults, then from "savedata", or creates the file when there
// is none. False when a file is there that cannot be read: the run must then never write
// it, so as not to replace the records it holds; a line on stderr says so.
bool LoadSaveFile(SaveRecord& save);
// Writes the whole record to "savedata"; failures are silent.
void WriteSaveFile(const SaveRecord& save);
